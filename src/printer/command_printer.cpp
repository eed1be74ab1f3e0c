#include "printer/command_printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "printer/printer_device.h"

extern char** environ;

namespace lumivant {

namespace {

constexpr char kPrefix = '|';
// Of a command's standard error only the end matters: its last line is the reason it gives.
constexpr std::size_t kKeptErrorBytes = 4096;
// A run stopped with SIGTERM has this long to go before SIGKILL.
constexpr std::chrono::milliseconds kStopGrace{1000};
// Without a process descriptor, how often the end of a run is looked for.
constexpr std::chrono::milliseconds kEndPollInterval{20};

using Clock = std::chrono::steady_clock;

std::string Duration(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 != 0) return std::to_string(duration.count()) + " ms";
  return std::to_string(duration.count() / 1000) + " s";
}

// The last line of what a command wrote to standard error, as text that is safe to show on a
// terminal.
std::string LastLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  const std::size_t start = text.find_last_of('\n');
  if (start != std::string_view::npos) text.remove_prefix(start + 1);
  std::string line(text);
  for (char& c : line) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = ' ';
  }
  return line;
}

std::string EndOfRun(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) {
    const char* name = sigabbrev_np(WTERMSIG(status));
    return "killed by " +
           (name != nullptr ? "SIG" + std::string(name) : std::to_string(WTERMSIG(status)));
  }
  return "wait status " + std::to_string(status);
}

int OpenProcessDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  return -1;
}

void CloseDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The command's own process: standard input from `input`, output to nothing, errors into
// `errors`; a session of its own, so that it has no terminal to draw on or read from and can be
// stopped as a whole; the signals as a shell would give them, not as this program set them.
int Spawn(const std::string& command, int input, int errors, pid_t& pid) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t ignored_here;
  sigemptyset(&ignored_here);
  sigaddset(&ignored_here, SIGPIPE);
  sigaddset(&ignored_here, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &ignored_here);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char shell[] = "sh";
  char option[] = "-c";
  std::string text = command;
  char* arguments[] = {shell, option, text.data(), nullptr};
  const int result = posix_spawn(&pid, "/bin/sh", &actions, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

}  // namespace

bool CommandPrinter::Names(std::string_view printer_path) {
  return !printer_path.empty() && printer_path.front() == kPrefix;
}

CommandPrinter::CommandPrinter(std::string_view printer_path, CommandLimits limits)
    : path_(printer_path), command_(printer_path.substr(1)), limits_(limits) {}

CommandPrinter::~CommandPrinter() {
  if (pid_ > 0) Finish(limits_.end_wait, "");
}

Error CommandPrinter::Failure(int code, const std::string& cause) const {
  return Error(code, "printer " + path_, cause);
}

void CommandPrinter::Open() {
  if (pid_ < 0) Start();
}

void CommandPrinter::Start() {
  if (command_.find_first_not_of(" \t") == std::string::npos) {
    throw Failure(kDeviceUnavailable, "no command after |");
  }
  int input[2];
  int errors[2];
  if (::pipe2(input, O_CLOEXEC) != 0) throw Failure(kDeviceUnavailable, std::strerror(errno));
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    const int error_number = errno;
    ::close(input[0]);
    ::close(input[1]);
    throw Failure(kDeviceUnavailable, std::strerror(error_number));
  }
  pid_t pid = -1;
  const int result = Spawn(command_, input[0], errors[1], pid);
  ::close(input[0]);
  ::close(errors[1]);
  if (result != 0) {
    ::close(input[1]);
    ::close(errors[0]);
    throw Failure(kDeviceUnavailable, std::strerror(result));
  }
  IgnoreBrokenPipeSignal();
  pid_ = pid;
  pidfd_ = OpenProcessDescriptor(pid);
  input_ = input[1];
  errors_ = errors[0];
  // Neither is waited on blindly: the input is given room within a time limit, and errors are
  // read as they come.
  ::fcntl(input_, F_SETFL, O_NONBLOCK);
  ::fcntl(errors_, F_SETFL, O_NONBLOCK);
  kept_errors_.clear();
}

void CommandPrinter::Write(std::uint8_t byte) {
  if (pid_ < 0) Start();
  const int error_number =
      WriteToPipe(input_, byte, limits_.input_wait, errors_, [this] { return KeepErrors(); });
  if (error_number == 0) return;
  if (error_number == ETIMEDOUT) {
    const std::string cause = "it has taken nothing for " + Duration(limits_.input_wait);
    Finish(std::chrono::milliseconds(0), cause);
    throw Failure(kDeviceFault, cause);
  }
  Finish(limits_.end_wait, "");
  throw Failure(PrinterErrorCode(error_number, false),
                error_number == EPIPE ? "it has stopped reading" : std::strerror(error_number));
}

void CommandPrinter::EndPrintout() {
  if (pid_ > 0) {
    Finish(limits_.end_wait,
           "it did not end within " + Duration(limits_.end_wait) + " of its printout");
  }
}

std::vector<Error> CommandPrinter::TakeFailedPrintouts() {
  return std::exchange(failed_, {});
}

bool CommandPrinter::KeepErrors() {
  char buffer[1024];
  // A bounded number of reads: a command that writes without end cannot keep the program here.
  for (int reads = 0; reads < 64; ++reads) {
    const ssize_t count = ::read(errors_, buffer, sizeof buffer);
    if (count > 0) {
      kept_errors_.append(buffer, static_cast<std::size_t>(count));
      if (kept_errors_.size() > kKeptErrorBytes) {
        kept_errors_.erase(0, kept_errors_.size() - kKeptErrorBytes);
      }
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno == EAGAIN) return true;
    CloseDescriptor(errors_);  // its end, or an error of the pipe: nothing more will come
    return false;
  }
  return true;
}

bool CommandPrinter::WaitForEnd(std::chrono::milliseconds wait, int& status) {
  const Clock::time_point deadline = Clock::now() + wait;
  for (;;) {
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) return true;
    if (ended < 0 && errno != EINTR) {
      // Reaped elsewhere (SIGCHLD ignored): its status is lost.
      status = 0;
      return true;
    }
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    if (pidfd_ < 0) left = std::min(left, kEndPollInterval);
    pollfd descriptors[] = {{errors_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    ::poll(descriptors, 2, static_cast<int>(left.count()));
    if (errors_ >= 0 && descriptors[0].revents != 0) KeepErrors();
  }
}

void CommandPrinter::Finish(std::chrono::milliseconds wait, const std::string& why_stopped) {
  CloseDescriptor(input_);  // the end of its input: the printout is all there
  int status = 0;
  std::string stopped;
  if (!WaitForEnd(wait, status)) {
    stopped = why_stopped;
    ::kill(-pid_, SIGTERM);
    if (!WaitForEnd(kStopGrace, status)) {
      ::kill(-pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  if (errors_ >= 0) KeepErrors();
  const std::string last_line = LastLine(kept_errors_);
  CloseDescriptors();
  if (stopped.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  std::string cause = stopped.empty() ? EndOfRun(status) : stopped + "; " + EndOfRun(status);
  if (!last_line.empty()) cause += ": " + last_line;
  failed_.push_back(Failure(kDeviceIoError, cause));
}

void CommandPrinter::CloseDescriptors() {
  CloseDescriptor(input_);
  CloseDescriptor(errors_);
  CloseDescriptor(pidfd_);
  pid_ = -1;
  kept_errors_.clear();
}

}  // namespace lumivant
