#include "modules/picture/picture_display.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/utf8.h"
#include "console/code_page.h"
#include "modules/picture/picture_cells.h"
#include "modules/picture/picture_kitty.h"
#include "modules/picture/picture_png.h"
#include "modules/picture/picture_sixel.h"

namespace lumivant {

namespace {

constexpr int kAreaColumns = Screen::kMaxColumns;
constexpr int kAreaRows = Screen::kRows;
// Terminal cells across one 8 x 8 cell of the graphics mode's text grid (its rows are the same).
constexpr int kCellsPerTextCell = kAreaColumns / PictureFrame::kTextColumns;

constexpr std::string_view kSixelDisplayModeOn = "\033[?80h";
constexpr std::string_view kSixelDisplayModeOff = "\033[?80l";

std::string CursorTo(int row, int column) {
  return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string CharacterOf(std::uint8_t code, bool utf8) {
  if (code >= 32 && code < 127) return std::string(1, static_cast<char>(code));
  if (!utf8) return "?";
  std::string text;
  AppendUtf8(text, GlyphOfCode(code));
  return text;
}

// The texts of the screen as characters: on each row, the stretch from its first to its last
// written cell covers twice as many terminal cells; the text stands in the middle of them, and
// the rest of them are blank, so that nothing of the picture's own drawing of the glyphs shows
// beside it.
std::string TextsOverCells(const Screen& screen, const PictureSetting& setting, int top, int left,
                           int rows) {
  std::string bytes;
  for (int row = 1; row <= rows; ++row) {
    const std::string cells = screen.RowText(row);
    const std::size_t first = cells.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::size_t last = cells.find_last_not_of(' ');
    const int length = static_cast<int>(last - first + 1);
    const int span = length * kCellsPerTextCell;
    const int lead = (span - length) / 2;
    bytes += CursorTo(top + row - 1, left + static_cast<int>(first) * kCellsPerTextCell);
    // In the foreground colour on the background, as the cells around it are coloured.
    bytes += CellColourSequence(setting.colours, PictureFrame::kForeground, 0);
    bytes += std::string(static_cast<std::size_t>(lead), ' ');
    for (std::size_t i = first; i <= last; ++i) {
      bytes += CharacterOf(static_cast<std::uint8_t>(cells[i]), setting.utf8);
    }
    bytes += std::string(static_cast<std::size_t>(span - lead - length), ' ');
  }
  return bytes;
}

}  // namespace

std::string PictureBytes(const Screen& screen, const PictureSetting& requested,
                         const PictureArea& area) {
  const PictureFrame* frame = screen.picture();
  if (frame == nullptr) return {};
  PictureSetting setting = requested;
  // A sixel image moves the cursor to the line below it, and scrolls the screen when there is
  // none. On the last line the scrolling is turned off (sixel display mode), which puts the image
  // at the top left of the screen: right only for an area that stands there.
  const bool on_last_line = area.top + kAreaRows >= area.terminal_rows;
  if (setting.protocol == PictureProtocol::Sixel && on_last_line && area.left > 0) {
    setting.protocol = PictureProtocol::CharacterCells;
  }
  // Pixels of a picture cut short would stand out of place; cells can simply stop early.
  const int rows = std::min(area.rows, kAreaRows);
  if (rows < kAreaRows) setting.protocol = PictureProtocol::CharacterCells;
  std::string bytes = CursorTo(area.top, area.left);
  switch (setting.protocol) {
    case PictureProtocol::Sixel:
      if (on_last_line) bytes += kSixelDisplayModeOn;
      bytes +=
          SixelImage(*frame, kAreaColumns * setting.cell_width, kAreaRows * setting.cell_height);
      if (on_last_line) bytes += kSixelDisplayModeOff;
      break;
    case PictureProtocol::Kitty:
      bytes += KittyImage(PicturePng(*frame), kAreaColumns, kAreaRows);
      break;
    case PictureProtocol::CharacterCells:
      // Each row placed where it belongs, so that nothing depends on how the terminal wraps.
      for (int row = 0; const std::string& line : PictureCellRows(*frame, setting, rows)) {
        if (row > 0) bytes += CursorTo(area.top + row, area.left);
        bytes += line;
        ++row;
      }
      bytes += TextsOverCells(screen, setting, area.top, area.left, rows);
      break;
  }
  return bytes + "\033[0m";
}

std::string PictureRemovalBytes(const PictureSetting& setting) {
  if (setting.protocol == PictureProtocol::Kitty) return "\033_Ga=d,d=A\033\\";
  return {};
}

}  // namespace lumivant
