#pragma once

#include <array>
#include <cstdint>

namespace lumivant {

// The four bytes of a fill pattern, one per pixel row; each byte holds four pixels of two bits,
// the most significant pair the leftmost pixel.
using FillTile = std::array<std::uint8_t, 4>;

// The colour the tile gives the pixel at (x, y): the pattern is fixed to the frame and repeats
// every 4 pixels across and down.
std::uint8_t TileColour(const FillTile& tile, int x, int y);

// The 320 x 200 frame of the graphics mode: two bits per pixel (colours 0 to 3), x from 0 at
// the left, y from 0 at the top, and a text grid of 40 columns by 25 rows of 8 x 8 cells. It
// knows nothing of how a terminal shows it. Pixels outside the frame are clipped.
class PictureFrame {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kCellSize = 8;
  static constexpr int kTextColumns = kWidth / kCellSize;
  static constexpr int kTextRows = kHeight / kCellSize;
  // Text is written, and figures without a colour of their own are drawn, in this colour.
  static constexpr std::uint8_t kForeground = 3;

  PictureFrame() { Clear(); }

  // Every pixel takes the background colour.
  void Clear();
  std::uint8_t background() const { return background_; }
  void SetBackground(std::uint8_t colour) { background_ = colour & 3; }

  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint8_t colour);

  // All pixels at once, a byte each (colours 0 to 3), row by row from the top left: what
  // crosses to the picture module, which takes them whole rather than pixel by pixel.
  static constexpr int kPixelCount = kWidth * kHeight;
  const std::uint8_t* pixels() const { return pixels_.data(); }
  void SetPixels(const std::uint8_t* pixels);

  // The outline through the two corner points, one pixel wide.
  void DrawRectangle(int x1, int y1, int x2, int y2, std::uint8_t colour);

  // An ellipse outline around (cx, cy). The radius is the horizontal one; the aspect (vertical
  // over horizontal, held as a fraction of 256) gives the vertical one. An aspect above 1 makes
  // the radius the vertical one instead. Both radii are whole pixels. The outline is
  // 8-connected and closed, so a fill cannot pass it.
  void DrawEllipse(int cx, int cy, float radius, float aspect, std::uint8_t colour);

  // Fills the region that contains (x, y) and is bounded by pixels of `boundary` with the tile.
  // The region is decided on the frame as it stands before the fill: a tile pixel of the
  // boundary colour does not stop it. Nothing happens when (x, y) is itself of that colour.
  void TileFill(int x, int y, const FillTile& tile, std::uint8_t boundary);

  // The character at a cell of the text grid (row and column from 1): its glyph in `colour`,
  // the rest of the cell in the background colour.
  void DrawCharacter(int row, int column, std::uint8_t code, std::uint8_t colour);

  // Text rows 1 to 24 move up one row; row 24 takes the background colour, row 25 stays.
  void ScrollTextRows();

 private:
  static int Index(int x, int y) { return y * kWidth + x; }
  static bool Inside(int x, int y) { return x >= 0 && x < kWidth && y >= 0 && y < kHeight; }

  std::array<std::uint8_t, kWidth * kHeight> pixels_{};
  std::uint8_t background_ = 0;
};

}  // namespace lumivant
