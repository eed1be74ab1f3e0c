/*
 * Ties the saved terminal modes to the signal functions, so that holding, arming and releasing do
 * nothing before the handlers are installed.
 */
#include "terminal/terminal_modes.h"

#include <unistd.h>

#include "terminal/terminal_signals.h"

namespace lumivant {

void TerminalModes::Save() {
  tcgetattr(STDIN_FILENO, &before_);
}

void TerminalModes::InstallHandlers() {
  if (installed_) return;
  InstallRestoringSignalHandlers();
  installed_ = true;
}

void TerminalModes::HoldWakingSignals() {
  if (installed_) lumivant::HoldWakingSignals();
}

void TerminalModes::Arm(int output_fd, std::string_view bytes) {
  if (installed_) ArmTerminalRestore(output_fd, STDIN_FILENO, before_, bytes);
}

void TerminalModes::Disarm() {
  DisarmTerminalRestore();
}

void TerminalModes::StopUntilContinued() {
  lumivant::StopUntilContinued();
  Save();
}

void TerminalModes::Release() {
  if (!installed_) return;
  DisarmTerminalRestore();
  // Unblocking delivers a pending signal at once, so this must come before the handlers go, or its
  // former action would run.
  ReleaseWakingSignals();
  RemoveRestoringSignalHandlers();
  installed_ = false;
}

}  // namespace lumivant
