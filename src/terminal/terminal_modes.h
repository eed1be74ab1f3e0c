#pragma once

#include <termios.h>

#include <string_view>

namespace lumivant {

// The terminal's modes as the program found them, and their restore on every way out: in
// order at the end (curses' own end puts them back, then the handlers go), by the restoring
// signal handlers when a signal ends the program, and for a stop of job control.
//
// Invariants: `before_` holds the modes from before the start (after a stop, those the shell
// handed back); `installed_` is true from InstallHandlers to Release, and only then are the
// waking signals held outside the waits and a signal's restore armed.
class TerminalModes {
 public:
  TerminalModes() = default;
  ~TerminalModes() { Release(); }
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // The modes of the terminal on standard input as they are now.
  void Save();
  const termios& before() const { return before_; }

  // Before curses starts, so that curses leaves SIGINT, SIGTERM and SIGTSTP to the program.
  void InstallHandlers();
  // Holds the waking signals outside the waits, once the terminal is taken over.
  void HoldWakingSignals();
  // From now on a signal that ends the program writes `bytes` to `output_fd` and puts the
  // modes back; called again whenever what must be undone changes.
  void Arm(int output_fd, std::string_view bytes);
  // The terminal has been given back in order: a signal now leaves it alone.
  void Disarm();

  // Stops the program for job control; returns once it is continued, with the modes the shell
  // handed back saved as the ones to restore.
  void StopUntilContinued();

  // Lets the waking signals through again and removes the handlers. Released while the
  // handlers are still in place: a hang-up held back meanwhile only notes itself.
  void Release();

 private:
  termios before_{};
  bool installed_ = false;
};

}  // namespace lumivant
