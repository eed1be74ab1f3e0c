#pragma once

#include <string>

#include "console/terminal.h"
#include "terminal/terminal_output.h"

namespace lumivant {

// The cursor's style (DECSCUSR): a steady underline in overtype mode, a steady block in insert
// mode, and the terminal's own style, whatever the user has set it to, once the program is
// done with it. Curses has no call for it.
//
// Invariants: `capability_` is the terminal's Ss, empty when it has no styles (and then nothing
// is ever set); `current_` is the style last set, the terminal's own until the program sets one.
// A restore (at the end, on a signal, on a suspension) writes the terminal's own style exactly
// when `current_` is another.
class CursorStyle {
 public:
  // Once curses runs: what the terminal offers.
  void Start();

  // The bytes that give a shown cursor of `shape` its style, counted as written from now on;
  // empty when it has that style already or the terminal has no styles. The caller writes them
  // once a restore knows to put the terminal's own style back (ResetBytes).
  std::string Change(CursorShape shape);

  // The bytes that put the terminal's own style back; empty while it has not been changed.
  std::string ResetBytes() const;
  // Puts the terminal's own style back.
  void Reset(const TerminalOutput& output);

 private:
  // The bytes that set `style`; empty when the terminal has no styles.
  std::string Sequence(int style) const;

  std::string capability_;
  int current_ = 0;
};

}  // namespace lumivant
