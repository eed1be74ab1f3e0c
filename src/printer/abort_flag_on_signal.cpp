#include "printer/abort_flag_on_signal.h"

#include <signal.h>

#include <atomic>
#include <csignal>

#include "printer/printer_device.h"

namespace lumivant {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Read by the handler: written only while it is not armed. Arming publishes them: the handler
// that sees `g_armed` set (acquire) sees what was stored before it was set (release).
PortAbortFlag* g_flag = nullptr;
int g_fd = -1;
bool g_found = false;
std::atomic<bool> g_armed = false;
static_assert(std::atomic<bool>::is_always_lock_free);
struct sigaction g_previous[NSIG];
std::atomic<bool> g_installed[NSIG];

void PutBackAndPassOn(int signal_number, siginfo_t* info, void* context) {
  if (g_armed.exchange(false, std::memory_order_acquire)) g_flag->Set(g_fd, g_found);
  const struct sigaction previous = g_previous[signal_number];
  sigaction(signal_number, &previous, nullptr);
  g_installed[signal_number].store(false);
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // Blocked while this handler runs: it ends the program on return.
    raise(signal_number);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
  }
}

void Install(int signal_number) {
  if (g_installed[signal_number]) return;
  struct sigaction previous {};
  sigaction(signal_number, nullptr, &previous);
  // A signal ignored (nohup, a background job) does not end the program: nothing to put back.
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
  g_previous[signal_number] = previous;
  struct sigaction action {};
  action.sa_sigaction = PutBackAndPassOn;
  sigemptyset(&action.sa_mask);
  for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
  // As the handler before: a wait that it ended (a hang-up during a wait for a key) still ends.
  action.sa_flags = SA_SIGINFO | (previous.sa_flags & SA_RESTART);
  sigaction(signal_number, &action, nullptr);
  g_installed[signal_number].store(true);
}

}  // namespace

void PutBackOnSignal(PortAbortFlag& flag, int fd, bool found) {
  g_armed.store(false);
  g_flag = &flag;
  g_fd = fd;
  g_found = found;
  for (int signal_number : kEndingSignals) Install(signal_number);
  g_armed.store(true, std::memory_order_release);
}

void StopPuttingBackOnSignal() {
  g_armed.store(false);
  for (int signal_number : kEndingSignals) {
    if (!g_installed[signal_number]) continue;
    sigaction(signal_number, &g_previous[signal_number], nullptr);
    g_installed[signal_number].store(false);
  }
}

}  // namespace lumivant
