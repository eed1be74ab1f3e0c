/*
 * Keeps a grid of character codes and a cursor, mirrored into a picture frame while one exists.
 * Writing wraps through NewLine, which scrolls at the bottom. Changing width or mode ends in
 * Clear, so earlier text is lost.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/error.h"

namespace lumivant {

void Screen::Clear() {
  for (auto& line : cells_) line.fill(' ');
  if (picture_) picture_->Clear();
  row_ = 1;
  column_ = 1;
}

void Screen::PlaceCursor(std::optional<int> row, std::optional<int> column) {
  const int new_row = row.value_or(row_);
  const int new_column = column.value_or(column_);
  // Only a given column is checked, since a kept one may be width + 1, the pending wrap.
  if (new_row < 1 || new_row > kRows || (column && (*column < 1 || *column > width_))) {
    RaiseError(kIllegalFunctionCall);
  }
  row_ = new_row;
  column_ = new_column;
}

void Screen::PutCharacter(std::uint8_t code) {
  if (column_ > width_) NewLine();
  cells_[row_ - 1][column_ - 1] = code;
  if (picture_) picture_->DrawCharacter(row_, column_, code, PictureFrame::kForeground);
  ++column_;
}

void Screen::NewLine() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // With 24 scrolling rows, indexes 1 to 23 move to 0 to 22; row 25 stays untouched.
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(' ');
  if (picture_) picture_->ScrollTextRows();
  row_ = kScrollRows;
}

void Screen::SetWidth(int width) {
  width_ = std::clamp(width, 1, kMaxColumns);
  Clear();
}

void Screen::EnterGraphicsMode() {
  picture_.emplace();
  SetWidth(kGraphicsColumns);
}

void Screen::LeaveGraphicsMode() {
  picture_.reset();
  SetWidth(kMaxColumns);
}

std::string Screen::RowText(int row) const {
  const auto& line = cells_[row - 1];
  return std::string(line.begin(), line.begin() + width_);
}

}  // namespace lumivant
