#pragma once

#include <string>

#include "console/screen.h"

namespace lumivant {

// How a terminal can show the picture of the graphics mode.
enum class PictureProtocol {
  CharacterCells,  // coloured character cells, with the texts written over them as characters
  Sixel,           // pixels
  Kitty,           // pixels
};

// The colours the terminal takes in character cells.
enum class CellColours { Direct, Palette256, Palette16, Palette8 };

struct PictureSetting {
  PictureProtocol protocol = PictureProtocol::CharacterCells;
  CellColours colours = CellColours::Palette256;
  // The size of one character cell in pixels, as the terminal reported it.
  int cell_width = 10;
  int cell_height = 20;
  // Whether block symbols can be written (a UTF-8 terminal); ASCII only otherwise.
  bool utf8 = true;
};

// Where the picture goes: the 80 x 25 cells whose top left cell is at `top`, `left` (counted
// from 0) on a terminal of `terminal_rows` rows, of which the first `rows` are shown (24 on a
// terminal of 24 rows, where the picture's last row, its patterned background alone, is left
// out and character cells take the place of pixels).
struct PictureArea {
  int top = 0;
  int left = 0;
  int terminal_rows = 25;
  int rows = 25;
};

// The bytes that show the screen's picture over its area: pixels scaled to the cell size, or
// character cells with the texts of the screen written over them as characters at the cells
// their 8 x 8 cells cover. They leave the attributes reset and the screen unscrolled. Empty
// when the screen is not in the graphics mode.
std::string PictureBytes(const Screen& screen, const PictureSetting& setting,
                         const PictureArea& area);

// The bytes that take the pixels of a picture off the terminal where clearing the screen does
// not (kitty images); empty for the others.
std::string PictureRemovalBytes(const PictureSetting& setting);

}  // namespace lumivant
