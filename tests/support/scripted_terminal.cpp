/*
 * Hands queued keys out one per read, recording the screen and cursor shape at each, and turns
 * screens into text rows that tests can compare.
 */
#include "support/scripted_terminal.h"

namespace lumivant::testing {

void ScriptedTerminal::Type(std::string_view text) {
  for (char c : text) keys_.push_back(Key::Character(static_cast<std::uint8_t>(c)));
}

void ScriptedTerminal::TypeAfterDiscard(std::string_view text) {
  for (char c : text) after_discard_.push_back(Key::Character(static_cast<std::uint8_t>(c)));
}

Key ScriptedTerminal::ReadKey(const Screen& screen, CursorShape cursor) {
  // Recorded before the empty check, so after ScriptExhausted the last screen is the one that was
  // waiting for a key.
  last_shown_ = screen;
  cursor_shapes_.push_back(cursor);
  if (keys_.empty()) throw ScriptExhausted{};
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedTerminal::DiscardTypeAhead() {
  ++discards_;
  // Unread keys are lost here; a second discard with nothing newly queued leaves no keys.
  keys_ = std::move(after_discard_);
  after_discard_.clear();
}

bool ScriptedTerminal::EnterGraphicsMode() {
  mode_switches_.push_back(graphics_allowed_ ? "enter" : "refused");
  in_graphics_mode_ = graphics_allowed_;
  return graphics_allowed_;
}

void ScriptedTerminal::LeaveGraphicsMode() {
  mode_switches_.push_back("leave");
  in_graphics_mode_ = false;
}

std::vector<std::string> ScreenRows(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= Screen::kRows; ++row) rows.push_back(screen.RowText(row));
  return rows;
}

std::vector<std::string> TrimmedRows(const Screen& screen, int first, int last) {
  std::vector<std::string> rows;
  for (int row = first; row <= last; ++row) {
    std::string text = screen.RowText(row);
    // "AB  " is cut from index 2; in an all-blank row npos + 1 wraps to 0, which empties it.
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  return rows;
}

}  // namespace lumivant::testing
