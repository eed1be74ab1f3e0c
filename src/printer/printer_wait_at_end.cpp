#include "printer/printer_wait_at_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>

#include "printer/command_printer.h"

namespace lumivant {

namespace {

// Runs that end within this time of the program's end are waited for without a word.
constexpr std::chrono::seconds kQuietWait{1};

// The write end of the pipe that wakes the wait, which only the SIGINT handler writes to; set
// before the handler is installed.
std::atomic<int> g_wake_fd = -1;
static_assert(std::atomic<int>::is_always_lock_free);

void WakeTheWait(int) {
  const int saved_errno = errno;
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = ::write(g_wake_fd.load(), &byte, 1);
  errno = saved_errno;
}

// Ctrl+C wakes the wait for as long as this lives, instead of ending the program; a SIGINT
// that was ignored when the program started stays ignored.
class InterruptWakes {
 public:
  InterruptWakes() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = WakeTheWait;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, nullptr, &previous_);
    if (previous_.sa_handler == SIG_IGN) return;
    g_wake_fd.store(pipe_[1]);
    installed_ = ::sigaction(SIGINT, &action, nullptr) == 0;
  }
  ~InterruptWakes() {
    if (installed_) ::sigaction(SIGINT, &previous_, nullptr);
    g_wake_fd.store(-1);
    for (int fd : pipe_) {
      if (fd >= 0) ::close(fd);
    }
  }
  InterruptWakes(const InterruptWakes&) = delete;
  InterruptWakes& operator=(const InterruptWakes&) = delete;

  int fd() const { return installed_ ? pipe_[0] : -1; }
  // Whether Ctrl+C has come (the pipe is never read, so it stays readable).
  bool Happened() const {
    pollfd watched = {fd(), POLLIN, 0};
    return installed_ && ::poll(&watched, 1, 0) > 0;
  }

 private:
  int pipe_[2] = {-1, -1};
  struct sigaction previous_ {};
  bool installed_ = false;
};

void Say(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

std::string Runs(int count) {
  return count == 1 ? "" : ", " + std::to_string(count) + " printouts";
}

}  // namespace

PrinterWorkLeft WaitForPrinterAtEnd(PrinterPort& printer, std::string_view prefix) {
  PrinterWorkLeft left;
  auto* command = dynamic_cast<CommandPrinter*>(&printer.Innermost());
  if (command != nullptr) {
    command->EndPrintout();
    const InterruptWakes interrupt;
    int going = command->WaitForRuns(CommandPrinter::Clock::now() + kQuietWait, interrupt.fd());
    if (going > 0 && !interrupt.Happened()) {
      Say(std::string(prefix) + "waiting for printer " + command->path() + " to finish" +
          Runs(going) + " (Ctrl+C stops waiting)\n");
      going = command->WaitForRuns(std::nullopt, interrupt.fd());
    }
    if (going > 0) {
      left.unfinished = "printer " + command->path() + ": " +
                        (going == 1 ? "" : std::to_string(going) + " printouts ") +
                        "unfinished (still working when the wait was stopped)";
    }
  }
  for (Error& failed : printer.TakeFailedPrintouts()) left.failed.push_back(std::move(failed));
  return left;
}

}  // namespace lumivant
