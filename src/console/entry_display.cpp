#include "console/entry_display.h"

#include <algorithm>

namespace lumivant {

EntryDisplay::EntryDisplay(Screen& screen)
    : screen_(screen), start_position_(screen.line_position()), rows_{screen.row()} {}

void EntryDisplay::Show(const EntryState& state) {
  const int length = static_cast<int>(state.text.size());
  const int shown = static_cast<int>(shown_.size());
  for (int i = 0; i < std::max(length, shown); ++i) {
    const char c = i < length ? state.text[i] : ' ';
    if (i < shown && shown_[i] == c) continue;
    Draw(i, c);
  }
  shown_ = state.text;
  PlaceCursor(state.cursor);
}

void EntryDisplay::PlaceCursor(int position) {
  const int width = screen_.width();
  const int offset = start_position_ + position;
  if (position >= static_cast<int>(shown_.size()) && offset > 0 && offset % width == 0) {
    // Writing the last cell again leaves the screen in its pending wrap there, so that no
    // row is taken (or scrolled in) before a character needs it.
    const int row = RowOfLine(offset / width - 1);
    screen_.PlaceCursor(row, width);
    screen_.PutCharacter(screen_.Cell(row, width));
    return;
  }
  screen_.PlaceCursor(RowOfLine(offset / width), offset % width + 1);
}

int EntryDisplay::RowOfLine(int line) {
  while (static_cast<int>(rows_.size()) <= line) {
    // A new line as output makes it: from row 24, or from row 25, the scrolling rows move
    // up and the new line is row 24; row 25 stays where it is.
    const int last = rows_.back();
    screen_.PlaceCursor(last, 1);
    screen_.NewLine();
    if (last >= Screen::kScrollRows) {
      for (int& row : rows_) {
        if (row <= Screen::kScrollRows) --row;
      }
    }
    rows_.push_back(screen_.row());
  }
  return rows_[line];
}

void EntryDisplay::Draw(int position, char c) {
  const int width = screen_.width();
  const int offset = start_position_ + position;
  screen_.PlaceCursor(RowOfLine(offset / width), offset % width + 1);
  screen_.PutCharacter(static_cast<std::uint8_t>(c));
}

}  // namespace lumivant
