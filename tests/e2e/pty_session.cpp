#include "e2e/pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace lumivant::e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string VariableName(const std::string& setting) {
  return setting.substr(0, setting.find('='));
}

// The parent's environment with the terminal fixed to what the emulator is, a UTF-8 locale,
// the printer path, and the test's own changes.
std::vector<std::string> ChildEnvironment(const SessionOptions& options) {
  std::vector<std::string> changes = {"TERM=xterm-256color",
                                      "LC_ALL=C.UTF-8",
                                      "LUMIVANT_PRINTER=" + options.printer_path,
                                      "ESCDELAY",
                                      "LINES",
                                      "COLUMNS",
                                      "TMUX"};
  changes.insert(changes.end(), options.environment.begin(), options.environment.end());
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = VariableName(change);
    std::erase_if(environment,
                  [&](const std::string& setting) { return VariableName(setting) == name; });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void AppendUtf8(std::string& text, std::uint32_t c) {
  if (c < 0x80) {
    text += static_cast<char>(c);
  } else if (c < 0x800) {
    text += static_cast<char>(0xC0 | (c >> 6));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    text += static_cast<char>(0xE0 | (c >> 12));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (c >> 18));
    text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// A new pseudo-terminal of `size`: its master in `master`, its slave the result. Both are
// closed on exec, so that no program a test runs holds an end of another session's terminal
// (which would keep that terminal open after its own program has ended).
int OpenTerminal(int& master, const winsize& size) {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  char name[64];
  int slave = -1;
  if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 &&
      ptsname_r(master, name, sizeof name) == 0) {
    slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  if (slave < 0) {
    const std::string cause = std::strerror(errno);
    if (master >= 0) close(master);
    master = -1;
    throw std::runtime_error("pseudo-terminal: " + cause);
  }
  ioctl(slave, TIOCSWINSZ, &size);
  return slave;
}

pid_t g_job = -1;

// As a shell passes a hang-up on: a stopped job is continued so that it can take it.
void PassOnToJob(int signal_number) {
  if (g_job <= 0) return;
  kill(g_job, signal_number);
  kill(g_job, SIGCONT);
}

// The shell's part for a job: the program in a group of its own, made the terminal's foreground
// group before it starts (so that it may read and set the terminal), and this process waiting
// for it, passing a hang-up or an end on, and ending as it did.
[[noreturn]] void RunAsJob(char* const argv[], char* const envp[]) {
  g_job = fork();
  if (g_job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // a background group may not take the terminal otherwise
    tcsetpgrp(STDIN_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    execve(argv[0], argv, envp);
    _exit(127);
  }
  if (g_job < 0) _exit(127);
  setpgid(g_job, g_job);
  for (int signal_number : {SIGHUP, SIGTERM, SIGINT}) signal(signal_number, PassOnToJob);
  int status = 0;
  while (waitpid(g_job, &status, 0) < 0) {
    if (errno != EINTR) _exit(127);
  }
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  signal(WTERMSIG(status), SIG_DFL);
  kill(getpid(), WTERMSIG(status));
  _exit(128 + WTERMSIG(status));
}

}  // namespace

SessionOptions WithoutTitle(SessionOptions options) {
  options.arguments.insert(options.arguments.begin(), "--no-title");
  return options;
}

PtySession::PtySession(const std::string& program, SessionOptions options)
    : rows_(options.rows), columns_(options.columns), answers_(options.answers) {
  if (options.printer_path.empty()) options.printer_path = directory_.path + "/printout.prn";
  // A program built to count its coverage writes its counters when it ends; under a file-size
  // limit they would be cut short, and every later program would merge its own counts into the
  // damaged files. Such a run's counters go to the session's directory, and go with it.
  rlimit file_size{};
  if (getrlimit(RLIMIT_FSIZE, &file_size) == 0 && file_size.rlim_cur != RLIM_INFINITY) {
    options.environment.push_back("GCOV_PREFIX=" + directory_.path + "/counters");
  }
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment = ChildEnvironment(options);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  const int slave = OpenTerminal(master_, size);
  pid_ = fork();
  if (pid_ < 0) {
    const std::string cause = std::strerror(errno);
    close(slave);
    close(master_);
    throw std::runtime_error("fork: " + cause);
  }
  if (pid_ == 0) {
    // The terminal becomes the program's own, as a terminal window's is: a session of its own,
    // the terminal its controlling terminal and its standard input, output and error. The
    // copies on 0 to 2 stay open across the exec; every other end of a terminal is closed.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(slave, descriptor);
    // A fresh start, as from a terminal window: whatever the test runner ignores or blocks
    // (a background job ignores SIGINT) is not passed on.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
      signal(signal_number, SIG_DFL);
    }
    sigset_t handed_on;
    sigemptyset(&handed_on);
    for (int signal_number : options.blocked_signals) sigaddset(&handed_on, signal_number);
    sigprocmask(SIG_SETMASK, &handed_on, nullptr);
    for (int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    if (options.as_job) RunAsJob(argv.data(), envp.data());
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(slave);

  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtySession::OnOutput, this);
  screen_ = vterm_obtain_screen(vterm_);
  callbacks_.settermprop = &PtySession::OnTermProp;
  callbacks_.bell = &PtySession::OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtySession::~PtySession() {
  if (!wait_status_ && pid_ > 0) EndAtTeardown();
  // A leak checker reports at the program's exit, on its standard error: the terminal.
  const std::size_t report = output_.find("ERROR: LeakSanitizer");
  if (report != std::string::npos) {
    ADD_FAILURE() << "the program leaked:\n" << output_.substr(report);
  }
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

// A program the test left running ends as when its terminal window is closed: on SIGHUP it
// leaves through its normal exit, where a leak checker looks at the run (SIGTERM ends it by the
// signal once the terminal is restored, SIGKILL at once: neither reaches the exit). The
// terminal stays open, so that what the program writes at its exit can be read. Only a program
// that does not end within the wait is killed.
void PtySession::EndAtTeardown() {
  constexpr milliseconds kHangUpWait(10000);
  kill(pid_, SIGHUP);
  if (WaitForExit(kHangUpWait)) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  wait_status_ = status;
  ADD_FAILURE() << "the program did not end within " << kHangUpWait.count()
                << " ms of a hang-up and was killed";
}

void PtySession::WriteToProgram(const char* bytes, std::size_t length) {
  while (length > 0 && master_ >= 0) {
    const ssize_t written = write(master_, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // the program has gone
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void PtySession::OnOutput(const char* bytes, std::size_t length, void* user) {
  auto* session = static_cast<PtySession*>(user);
  if (session->answers_ || session->typing_) session->WriteToProgram(bytes, length);
}

int PtySession::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* session = static_cast<PtySession*>(user);
  switch (prop) {
    case VTERM_PROP_CURSORVISIBLE:
      session->cursor_visible_ = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORSHAPE:
      session->cursor_shape_ = value->number;
      break;
    case VTERM_PROP_ALTSCREEN:
      session->alt_screen_ = value->boolean != 0;
      break;
    default:
      break;
  }
  return 1;
}

int PtySession::OnBell(void* user) {
  ++static_cast<PtySession*>(user)->bells_;
  return 1;
}

void PtySession::SendBytes(std::string_view bytes) {
  WriteToProgram(bytes.data(), bytes.size());
}

void PtySession::PressKey(VTermKey key, VTermModifier modifiers) {
  typing_ = true;
  vterm_keyboard_key(vterm_, key, modifiers);
  typing_ = false;
}

void PtySession::PressCharacter(std::uint32_t character, VTermModifier modifiers) {
  typing_ = true;
  vterm_keyboard_unichar(vterm_, character, modifiers);
  typing_ = false;
}

bool PtySession::Pump(milliseconds timeout) {
  if (master_ < 0 || output_ended_) return false;
  pollfd descriptor{master_, POLLIN, 0};
  const int ready = poll(&descriptor, 1, static_cast<int>(timeout.count()));
  if (ready <= 0) return false;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count <= 0) {
    // EIO: every process holding the terminal has closed it. Nothing more will come.
    if (count < 0 && errno == EINTR) return false;
    output_ended_ = true;
    return false;
  }
  output_.append(buffer, static_cast<std::size_t>(count));
  vterm_input_write(vterm_, buffer, static_cast<std::size_t>(count));
  vterm_screen_flush_damage(screen_);
  if (observer_) observer_();
  return true;
}

int PtySession::UnreadInput() {
  if (slave_ < 0 && master_ >= 0) {
    // Held open from here on: the end of the program no longer shows as the end of output, but
    // WaitForExit asks for the program's status anyway.
    const char* name = ptsname(master_);
    if (name != nullptr) slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  int unread = 0;
  if (slave_ < 0 || ioctl(slave_, FIONREAD, &unread) != 0) return 0;
  return unread;
}

bool PtySession::WaitUntilStill(milliseconds quiet, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  auto last_output = Clock::now();
  while (Clock::now() < end) {
    if (Pump(std::min(milliseconds(10), quiet))) {
      last_output = Clock::now();
    } else if (Clock::now() - last_output >= quiet || output_ended_) {
      return true;
    }
  }
  return false;
}

bool PtySession::WaitUntil(const std::function<bool()>& condition, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!condition()) {
    if (Clock::now() >= end || output_ended_) return false;
    Pump(milliseconds(10));
  }
  return true;
}

bool PtySession::WaitForText(std::string_view text, milliseconds deadline, milliseconds settle) {
  if (!WaitUntil([&] { return ScreenContains(text); }, deadline)) return false;
  if (settle.count() > 0) WaitUntilStill(settle, milliseconds(1000));
  return true;
}

std::optional<int> PtySession::WaitForExit(milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!wait_status_) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      wait_status_ = status;
      break;
    }
    if (Clock::now() >= end) return std::nullopt;
    Pump(milliseconds(10));
    if (master_ < 0 || output_ended_) std::this_thread::sleep_for(milliseconds(10));
  }
  while (Pump(milliseconds(20))) {
  }
  return wait_status_;
}

void PtySession::Signal(int signal_number) {
  kill(pid_, signal_number);
}

void PtySession::SignalForeground(int signal_number) {
  const pid_t group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  if (group > 0) kill(-group, signal_number);
}

bool PtySession::ForegroundStopped() const {
  const pid_t group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  if (group <= 0) return false;
  std::ifstream file("/proc/" + std::to_string(group) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t end_of_name = stat.rfind(')');
  return end_of_name != std::string::npos && end_of_name + 2 < stat.size() &&
         stat[end_of_name + 2] == 'T';
}

bool PtySession::JobInForeground() const {
  const pid_t group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  return group > 0 && group != pid_;
}

void PtySession::HangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtySession::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  vterm_set_size(vterm_, rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends the program SIGWINCH
}

std::string PtySession::Row(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        AppendUtf8(text, cell.chars[i]);
      }
    }
    if (cell.width > 1) column += cell.width - 1;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool PtySession::CellIsBlank(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell.chars[0] == 0 || cell.chars[0] == ' ';
}

std::vector<std::string> PtySession::Rows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < rows_; ++row) rows.push_back(Row(row));
  return rows;
}

bool PtySession::ScreenContains(std::string_view text) const {
  for (const std::string& row : Rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

CursorState PtySession::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return CursorState{position.row, position.col, cursor_visible_, cursor_shape_};
}

std::vector<std::string> PtySession::CursorStyles() const {
  static const std::regex kStyle("\x1b\\[([0-9]*) q");
  std::vector<std::string> styles;
  for (auto it = std::sregex_iterator(output_.begin(), output_.end(), kStyle);
       it != std::sregex_iterator(); ++it) {
    styles.push_back((*it)[1]);
  }
  return styles;
}

termios PtySession::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

void ExpectEndedCleanly(PtySession& session) {
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_FALSE(session.alt_screen());
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

CapturedRun RunWithoutTerminal(const std::string& program, std::vector<std::string> arguments,
                               const std::string& standard_output_path, milliseconds deadline) {
  // Closed on exec, as every descriptor of the harness: the program gets only its own copies.
  int output_pipe[2];
  int error_pipe[2];
  if (pipe2(output_pipe, O_CLOEXEC) != 0 || pipe2(error_pipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv = Pointers(arguments);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    dup2(null_input, STDIN_FILENO);
    dup2(standard_output_path.empty() ? output_pipe[1]
                                      : open(standard_output_path.c_str(), O_WRONLY | O_CLOEXEC),
         STDOUT_FILENO);
    dup2(error_pipe[1], STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(output_pipe[1]);
  close(error_pipe[1]);
  CapturedRun run;
  // Both pipes at once, until the program has closed them or the deadline has passed: a
  // program that hangs is killed, and the run says so.
  const auto end = std::chrono::steady_clock::now() + deadline;
  pollfd pipes[2] = {{output_pipe[0], POLLIN, 0}, {error_pipe[0], POLLIN, 0}};
  std::string* texts[2] = {&run.standard_output, &run.standard_error};
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    const auto left =
        std::chrono::duration_cast<milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(pipes, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
      char buffer[1024];
      const ssize_t count = read(pipes[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        close(pipes[i].fd);
        pipes[i].fd = -1;  // poll passes over it
      }
    }
  }
  for (const pollfd& pipe_end : pipes) {
    if (pipe_end.fd >= 0) close(pipe_end.fd);
  }
  waitpid(pid, &run.wait_status, 0);
  return run;
}

}  // namespace lumivant::e2e
