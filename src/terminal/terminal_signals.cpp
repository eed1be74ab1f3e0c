#include "terminal/terminal_signals.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>

namespace lumivant {
namespace {

constexpr int kRestoringSignals[] = {SIGTERM, SIGINT, SIGQUIT, SIGSEGV,
                                     SIGBUS,  SIGFPE, SIGILL,  SIGABRT};

// Signals a parent may have had ignored on purpose. Install respects that for these, but takes
// over a crash signal even if it was ignored.
bool MayBeIgnored(int signal_number) {
  return signal_number == SIGTERM || signal_number == SIGINT || signal_number == SIGQUIT ||
         signal_number == SIGHUP || signal_number == SIGTSTP;
}

// Read by the handlers: plain storage, written only while the handlers are disarmed. Arming
// publishes it: the handler that sees `g_armed` set (acquire) sees everything stored before it
// was set (release). Lock-free atomics are what a handler may touch besides.
char g_restore_bytes[512];
std::size_t g_restore_length = 0;
int g_output_fd = -1;
int g_input_fd = -1;
termios g_modes;
std::atomic<bool> g_armed = false;
std::atomic<bool> g_hung_up = false;
std::atomic<bool> g_stop_requested = false;
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction g_previous_actions[NSIG];
bool g_installed[NSIG];
sigset_t g_mask_before_holding;
bool g_holding = false;

sigset_t WakingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGWINCH);
  sigaddset(&signals, SIGTSTP);
  return signals;
}

void RestoreAndResignal(int signal_number) {
  if (g_armed.exchange(false, std::memory_order_acquire)) {
    [[maybe_unused]] const ssize_t written = write(g_output_fd, g_restore_bytes, g_restore_length);
    tcsetattr(g_input_fd, TCSANOW, &g_modes);
  }
  // The signal is blocked while this handler runs: it takes its former course on return.
  sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
  raise(signal_number);
}

void NoteHangUp(int) {
  g_hung_up.store(true);
}

void NoteStopRequest(int) {
  g_stop_requested.store(true);
}

void Install(int signal_number, void (*handler)(int)) {
  sigaction(signal_number, nullptr, &g_previous_actions[signal_number]);
  // `g_installed` stays false here, so removal passes over the signal, and StopUntilContinued
  // returns at once when SIGTSTP was ignored.
  if (MayBeIgnored(signal_number) && g_previous_actions[signal_number].sa_handler == SIG_IGN) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a hang-up must end the wait for a key
  sigaction(signal_number, &action, nullptr);
  g_installed[signal_number] = true;
}

}  // namespace

void InstallRestoringSignalHandlers() {
  g_hung_up.store(false);
  for (int signal_number : kRestoringSignals) Install(signal_number, RestoreAndResignal);
  Install(SIGHUP, NoteHangUp);
  g_stop_requested.store(false);
  Install(SIGTSTP, NoteStopRequest);
}

void RemoveRestoringSignalHandlers() {
  DisarmTerminalRestore();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (!g_installed[signal_number]) continue;
    sigaction(signal_number, &g_previous_actions[signal_number], nullptr);
    g_installed[signal_number] = false;
  }
}

void ArmTerminalRestore(int output_fd, int input_fd, const termios& modes, std::string_view bytes) {
  g_armed.store(false);
  g_output_fd = output_fd;
  g_input_fd = input_fd;
  g_modes = modes;
  g_restore_length = std::min(bytes.size(), sizeof g_restore_bytes);
  std::memcpy(g_restore_bytes, bytes.data(), g_restore_length);
  g_armed.store(true, std::memory_order_release);
}

void DisarmTerminalRestore() {
  g_armed.store(false);
}

bool HangUpReceived() {
  return g_hung_up.load();
}

bool TakeStopRequest() {
  return g_stop_requested.exchange(false);
}

void StopUntilContinued() {
  if (!g_installed[SIGTSTP]) return;
  // The stop takes its default course, as a program that never asked would: the shell sees the
  // job stopped by SIGTSTP. The signal is held until it is let through, and held again on the
  // way back.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction noting {};
  sigaction(SIGTSTP, &stop, &noting);
  sigset_t just_stop;
  sigemptyset(&just_stop);
  sigaddset(&just_stop, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_BLOCK, &just_stop, &before);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &just_stop, nullptr);  // stopped here until continued
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &noting, nullptr);
  g_stop_requested.store(false);
}

bool SleepUnlessWoken(std::chrono::nanoseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  sigset_t while_waiting = g_mask_before_holding;
  sigdelset(&while_waiting, SIGHUP);
  sigdelset(&while_waiting, SIGWINCH);
  sigdelset(&while_waiting, SIGTSTP);
  for (;;) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::nanoseconds::zero()) return true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
    const timespec wait{static_cast<std::time_t>(seconds.count()),
                        static_cast<long>((left - seconds).count())};
    const sigset_t* mask = g_holding ? &while_waiting : nullptr;
    if (ppoll(nullptr, 0, &wait, mask) < 0 && errno == EINTR &&
        (g_hung_up.load() || g_stop_requested.load())) {
      return false;
    }
  }
}

void HoldWakingSignals() {
  // A second call would save the already blocked mask as the former one, and releasing would then
  // unblock nothing.
  if (g_holding) return;
  const sigset_t waking = WakingSignals();
  sigprocmask(SIG_BLOCK, &waking, &g_mask_before_holding);
  g_holding = true;
}

void ReleaseWakingSignals() {
  if (!g_holding) return;
  sigprocmask(SIG_SETMASK, &g_mask_before_holding, nullptr);
  g_holding = false;
}

short WaitForInput(int fd) {
  pollfd descriptor{fd, POLLIN, 0};
  sigset_t while_waiting = g_mask_before_holding;
  sigdelset(&while_waiting, SIGHUP);
  sigdelset(&while_waiting, SIGWINCH);
  sigdelset(&while_waiting, SIGTSTP);
  // No time limit. An interrupted wait returns -1, which becomes 0, so the caller can look at the
  // flags.
  if (ppoll(&descriptor, 1, nullptr, &while_waiting) <= 0) return 0;
  return descriptor.revents;
}

}  // namespace lumivant
