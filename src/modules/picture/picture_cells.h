#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/picture_frame.h"
#include "modules/picture/picture_display.h"

namespace lumivant {

// The picture in character cells: 80 cells across the frame's 320 pixels and 25 down its 200,
// so each cell covers 4 x 8 pixels. A cell shows them as one symbol in two of the picture's
// four colours, both taken from the pixels it covers: a block symbol where it follows their
// lines and edges, a shade where they form a pattern finer than any symbol (the tiled
// background). On the terminal each colour is the one colour of the terminal's colour mode
// that stands for it everywhere in the picture.
struct PictureCell {
  char32_t symbol = U' ';
  std::uint8_t ink = 0;    // the picture's colour (0 to 3) of the symbol's drawn part
  std::uint8_t paper = 0;  // the picture's colour of the rest of the cell
};

inline constexpr int kPictureCellWidth = 4;   // frame pixels across one terminal cell
inline constexpr int kPictureCellHeight = 8;  // frame pixels down one terminal cell

// The cell at `row`, `column` (from 0) of the 25 x 80 cells: the symbol and the two colours
// that show its pixels with the least difference. Block symbols when `utf8`, ASCII otherwise.
PictureCell FitCell(const PictureFrame& frame, int row, int column, bool utf8);

// The select-graphic-rendition sequence that writes in `ink` on `paper` (the picture's colours
// 0 to 3) in the terminal's colour mode.
std::string CellColourSequence(CellColours colours, std::uint8_t ink, std::uint8_t paper);

// The first `rows` rows of the 80 cells (25 at most), each as it is written from its first
// column on, with its colours: its first cell sets both colours, the others only those that
// change.
std::vector<std::string> PictureCellRows(const PictureFrame& frame, const PictureSetting& setting,
                                         int rows);

}  // namespace lumivant
