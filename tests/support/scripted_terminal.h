#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace lumivant::testing {

// Thrown when the program waits for a key and the script has none left: it ends a test run
// the way a user walking away would, without a key the test did not script.
struct ScriptExhausted {};

// A terminal whose keys come from a script. It records what the model asked of it: every
// cursor shape shown at a key wait, the beeps, the type-ahead discards and the pauses.
class ScriptedTerminal : public Terminal {
 public:
  ScriptedTerminal() = default;

  // Each character of `text` as its key.
  void Type(std::string_view text);
  void Press(Key key) { keys_.push_back(key); }

  Key ReadKey(const Screen& screen, CursorShape cursor) override;
  void Show(const Screen& screen) override { last_shown_ = screen; }
  void Beep() override { ++beeps_; }
  void DiscardTypeAhead() override;
  void Pause(std::chrono::milliseconds duration) override { pauses_.push_back(duration); }
  // Refused unless allowed: the program's tests start at the notice screen.
  bool EnterGraphicsMode() override;
  void LeaveGraphicsMode() override;

  // From now on the graphics mode can be shown.
  void AllowGraphicsMode() { graphics_allowed_ = true; }
  bool in_graphics_mode() const { return in_graphics_mode_; }
  // Every switch asked for, as "enter" (shown or refused as "refused") and "leave".
  const std::vector<std::string>& mode_switches() const { return mode_switches_; }

  int beeps() const { return beeps_; }
  int discards() const { return discards_; }
  std::size_t keys_left() const { return keys_.size(); }
  const std::vector<CursorShape>& cursor_shapes() const { return cursor_shapes_; }
  const std::vector<std::chrono::milliseconds>& pauses() const { return pauses_; }
  const Screen& last_shown() const { return last_shown_; }

  // Keys still in the script when DiscardTypeAhead is called are dropped, as typed-ahead keys
  // would be; keys marked with this call come after the discard.
  void TypeAfterDiscard(std::string_view text);

 private:
  std::deque<Key> keys_;
  std::deque<Key> after_discard_;
  std::vector<CursorShape> cursor_shapes_;
  std::vector<std::chrono::milliseconds> pauses_;
  Screen last_shown_;
  int beeps_ = 0;
  int discards_ = 0;
  bool graphics_allowed_ = false;
  bool in_graphics_mode_ = false;
  std::vector<std::string> mode_switches_;
};

// The screen as readable text: one string per row, codes as characters.
std::vector<std::string> ScreenRows(const Screen& screen);
// Rows `first` to `last` (counted from 1), trailing blanks removed, for compact pictures.
std::vector<std::string> TrimmedRows(const Screen& screen, int first = 1, int last = 25);

}  // namespace lumivant::testing
