#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "console/picture_frame.h"

namespace lumivant {

// The 25-row text screen. Rows and columns count from 1. Rows 1 to 24 scroll; row 25 is
// reached only by placing the cursor there and never scrolls. Each cell keeps the 8-bit code
// of its character; how a code looks is the terminal's business.
//
// In the graphics mode of the title picture the screen has 40 columns and a 320 x 200 frame
// behind them: every character written is drawn in the frame at its 8 x 8 cell as well,
// clearing clears the frame, and scrolling moves it with the text.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kScrollRows = 24;
  static constexpr int kMaxColumns = 80;
  static constexpr int kGraphicsColumns = PictureFrame::kTextColumns;

  Screen() { Clear(); }

  // Blanks every row and puts the cursor at row 1, column 1. In the graphics mode every pixel
  // takes the background colour.
  void Clear();

  // Moves the cursor; an omitted coordinate keeps its value. Outside 1-25 or 1-width raises
  // "Illegal function call".
  void PlaceCursor(std::optional<int> row, std::optional<int> column);

  // Writes one character at the cursor. After the last column the cursor stands one past it
  // (the pending wrap) and the next character starts a new line first.
  void PutCharacter(std::uint8_t code);

  // Column 1 of the next row, scrolling rows 1 to 24 up from row 24 or 25.
  void NewLine();

  int row() const { return row_; }
  // 1 to width + 1; width + 1 is the pending-wrap state.
  int column() const { return column_; }
  // Where the cursor is seen: the pending wrap shows on the last column.
  int visible_column() const { return column_ > width_ ? width_ : column_; }
  // Characters already on the current line.
  int line_position() const { return column_ - 1; }

  // 80 in text mode; 40 in the graphics mode of the title picture.
  int width() const { return width_; }
  void SetWidth(int width);

  // The graphics mode: 40 columns and a frame of the background colour, the cursor at row 1,
  // column 1.
  void EnterGraphicsMode();
  // Back to the 80-column text screen, cleared; the frame is gone.
  void LeaveGraphicsMode();
  // The frame while the graphics mode is on, otherwise none.
  const PictureFrame* picture() const { return picture_ ? &*picture_ : nullptr; }
  PictureFrame* picture() { return picture_ ? &*picture_ : nullptr; }

  std::uint8_t Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // One row as its cell codes, `width()` characters long.
  std::string RowText(int row) const;
  // The same cells in place, without a copy.
  std::span<const std::uint8_t> RowCells(int row) const {
    return {cells_[row - 1].data(), static_cast<std::size_t>(width_)};
  }

 private:
  std::array<std::array<std::uint8_t, kMaxColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  int width_ = kMaxColumns;
  std::optional<PictureFrame> picture_;
};

}  // namespace lumivant
