#pragma once

#include <curses.h>

#include "terminal/terminal_description.h"
#include "terminal/terminal_output.h"

namespace lumivant {

// The one curses screen of the program, in the locale's character set: every key reaches the
// program as it was typed (no signals from Ctrl+C or Ctrl+\, no flow control, no echo, Enter
// as 13), and curses finishes every update even with keys waiting.
//
// Invariant: `screen_` is the current curses screen from Start to End and null otherwise; at
// most one session runs in the program at a time.
class CursesSession {
 public:
  CursesSession() = default;
  ~CursesSession() { End(); }
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;

  // Throws std::logic_error when a session runs already.
  static void CheckNoneRunning();

  // Starts curses on `output` with the description of `type`. Throws std::runtime_error with
  // a one-line message when it cannot start, or when the terminal cannot place the cursor.
  void Start(const TerminalOutput& output, const TerminalType& type);

  // Gives the terminal back to the modes curses found (a suspension: the next update takes it
  // over again, painting the whole screen).
  void Suspend();

  // Ends curses for good. Says on standard error, once, when a stand-in description was used.
  void End();

  bool running() const { return screen_ != nullptr; }

 private:
  SCREEN* screen_ = nullptr;
  TerminalType type_;
};

}  // namespace lumivant
