#include "printer/command_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/locale_characters.h"
#include "printer/pipe_write.h"

extern char** environ;

namespace lumivant {

namespace {

// Of a command's standard error only the end matters: its last line is the reason it gives.
constexpr std::size_t kKeptErrorBytes = 4096;
// A run stopped with SIGTERM has this long to go before SIGKILL.
constexpr std::chrono::milliseconds kStopGrace{1000};

// The last line of what a command wrote to standard error, as text that is safe to show on a
// terminal: a C0 control or DEL (a tab, a stray carriage return) a blank, a C1 control or a
// byte that is no character \xNN, as in the program's own messages.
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
  return WithControlsAsHex(line);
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
// `errors`; a session of its own, so that it has no terminal to draw on or read from, can be
// stopped as a whole, and goes on when Ctrl+C or a hang-up ends the program; the signals as a
// shell would give them, not as this program set them.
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

CommandRun::~CommandRun() {
  CloseDescriptors();
}

int CommandRun::Start(const std::string& command) {
  int input[2];
  int errors[2];
  if (::pipe2(input, O_CLOEXEC) != 0) return errno;
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    const int error_number = errno;
    ::close(input[0]);
    ::close(input[1]);
    return error_number;
  }
  pid_t pid = -1;
  const int result = Spawn(command, input[0], errors[1], pid);
  ::close(input[0]);
  ::close(errors[1]);
  if (result != 0) {
    ::close(input[1]);
    ::close(errors[0]);
    return result;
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
  return 0;
}

int CommandRun::Write(std::uint8_t byte, std::chrono::milliseconds limit) {
  return WriteToPipe(input_, byte, limit, errors_, [this] { return KeepErrors(); });
}

void CommandRun::CloseInput() {
  CloseDescriptor(input_);
}

bool CommandRun::KeepErrors() {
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

bool CommandRun::Reap(int options) {
  if (status_) return true;
  if (pid_ < 0) return false;
  int status = 0;
  pid_t ended;
  do {
    ended = ::waitpid(pid_, &status, options);
  } while (ended < 0 && errno == EINTR);
  if (ended == 0) return false;
  // Reaped elsewhere (SIGCHLD ignored): its status is lost.
  status_ = ended == pid_ ? status : 0;
  if (errors_ >= 0) KeepErrors();
  // What a process it left behind may still write is no longer its reason.
  CloseDescriptors();
  return true;
}

bool CommandRun::Ended() {
  if (errors_ >= 0) KeepErrors();
  return Reap(WNOHANG);
}

void CommandRun::AddWatched(std::vector<pollfd>& watched) const {
  if (pidfd_ >= 0) watched.push_back({pidfd_, POLLIN, 0});
  if (errors_ >= 0) watched.push_back({errors_, POLLIN, 0});
}

bool CommandRun::ShellExited() {
  if (errors_ >= 0) KeepErrors();
  siginfo_t info{};
  int result;
  do {
    result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
  } while (result < 0 && errno == EINTR);
  return result < 0 || info.si_pid == pid_;
}

void CommandRun::Stop() {
  CloseInput();
  if (Ended()) return;
  ::kill(-pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + kStopGrace;
  while (!ShellExited()) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    std::vector<pollfd> watched;
    AddWatched(watched);
    const auto wait = NeedsLooking() ? std::min(left, CommandRun::kEndLookInterval) : left;
    ::poll(watched.data(), watched.size(), static_cast<int>(wait.count()));
  }
  // The rest of its session (the other commands of a pipeline, one that ignores SIGTERM) is as
  // stuck as the run: it goes too. The shell is not reaped yet, so the group is still the run's.
  ::kill(-pid_, SIGKILL);
  Reap(0);
}

bool CommandRun::EndedWell() const {
  return status_ && WIFEXITED(*status_) && WEXITSTATUS(*status_) == 0;
}

std::string CommandRun::Ending() const {
  if (!status_) return "";
  std::string ending = EndOfRun(*status_);
  const std::string last_line = LastLine(kept_errors_);
  if (!last_line.empty()) ending += ": " + last_line;
  return ending;
}

void CommandRun::CloseDescriptors() {
  CloseDescriptor(input_);
  CloseDescriptor(errors_);
  CloseDescriptor(pidfd_);
}

}  // namespace lumivant
