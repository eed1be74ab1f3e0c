// The picture in character cells as a terminal shows it: the bytes are read back by libvterm,
// and every cell is compared with the frame's own pixels under it.

#include "modules/picture/picture_cells.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "console/screen.h"
#include "modules/picture/picture_display.h"
#include "modules/picture/picture_palette.h"

namespace lumivant {
namespace {

constexpr FillTile kTile = {200, 181, 108, 51};

// A terminal's colour as the emulator holds it: an index, or red, green and blue.
using TerminalColour = std::tuple<int, int, int, int>;  // index (-1 for RGB), red, green, blue

TerminalColour Read(const VTermColor& colour) {
  if (VTERM_COLOR_IS_INDEXED(&colour)) return {colour.indexed.idx, 0, 0, 0};
  if (VTERM_COLOR_IS_RGB(&colour)) return {-1, colour.rgb.red, colour.rgb.green, colour.rgb.blue};
  return {-2, 0, 0, 0};  // the terminal's default: never set
}

struct ShownCell {
  char32_t symbol = 0;
  TerminalColour ink;
  TerminalColour paper;
};

// The 25 x 80 cells a terminal shows after `bytes`.
std::vector<std::vector<ShownCell>> Show(const std::string& bytes) {
  VTerm* terminal = vterm_new(25, 80);
  vterm_set_utf8(terminal, 1);
  VTermScreen* screen = vterm_obtain_screen(terminal);
  vterm_screen_reset(screen, 1);
  vterm_input_write(terminal, bytes.data(), bytes.size());
  std::vector<std::vector<ShownCell>> cells(25, std::vector<ShownCell>(80));
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      VTermScreenCell cell;
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      cells[row][column] = {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
                            Read(cell.fg), Read(cell.bg)};
    }
  }
  vterm_free(terminal);
  return cells;
}

struct ModeCase {
  const char* what;
  CellColours colours;
  bool utf8;
  // The terminal colour that must stand for each of the picture's colours.
  std::array<TerminalColour, 4> mapped;
};

constexpr TerminalColour Indexed(int index) {
  return {index, 0, 0, 0};
}
constexpr TerminalColour Direct(const Rgb& rgb) {
  return {-1, rgb.red, rgb.green, rgb.blue};
}

const ModeCase kModes[] = {
    {"direct colour",
     CellColours::Direct,
     true,
     {Direct(kPictureColours[0]), Direct(kPictureColours[1]), Direct(kPictureColours[2]),
      Direct(kPictureColours[3])}},
    // The cube and grey ramp's nearest: 0;95;175, 255;175;95 and grey 238.
    {"256 colours",
     CellColours::Palette256,
     true,
     {Indexed(16), Indexed(25), Indexed(215), Indexed(255)}},
    // By name: blue (not the cyan nearest by value), yellow, white.
    {"16 colours",
     CellColours::Palette16,
     true,
     {Indexed(0), Indexed(12), Indexed(3), Indexed(15)}},
    {"8 colours", CellColours::Palette8, true, {Indexed(0), Indexed(4), Indexed(3), Indexed(7)}},
    {"ASCII, 256 colours",
     CellColours::Palette256,
     false,
     {Indexed(16), Indexed(25), Indexed(215), Indexed(255)}},
};

// A title-like picture: the tiled background outside an ellipse ring, a box, and texts.
class PictureCellsTest : public ::testing::Test {
 protected:
  PictureCellsTest() {
    screen_->EnterGraphicsMode();
    PictureFrame& frame = *screen_->picture();
    frame.DrawRectangle(60, 60, 260, 145, 2);
    frame.DrawRectangle(55, 55, 265, 150, 2);
    frame.DrawEllipse(160, 103, 134, 0.6F, 3);
    frame.DrawEllipse(160, 103, 139, 0.6F, 3);
    frame.TileFill(0, 0, kTile, 3);
    Write(10, 9, "LUMIVANT");
    Write(13, 13, "by its developers");
  }
  void Write(int row, int column, std::string_view text) {
    screen_->PlaceCursor(row, column);
    for (char c : text) screen_->PutCharacter(static_cast<std::uint8_t>(c));
  }
  // Which of the picture's colours the pixels under a terminal cell have.
  std::set<int> ColoursUnder(int row, int column) const {
    std::set<int> colours;
    for (int y = row * 8; y < row * 8 + 8; ++y) {
      for (int x = column * 4; x < column * 4 + 4; ++x)
        colours.insert(screen_->picture()->Pixel(x, y));
    }
    return colours;
  }
  bool Tiled(int row, int column) const {
    for (int y = row * 8; y < row * 8 + 8; ++y) {
      for (int x = column * 4; x < column * 4 + 4; ++x) {
        if (screen_->picture()->Pixel(x, y) != TileColour(kTile, x, y)) return false;
      }
    }
    return true;
  }
  // The cells the texts are written over: two terminal cells for each of the grid's.
  bool UnderText(int row, int column) const {
    const std::string text = screen_->RowText(row + 1);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return false;
    const std::size_t last = text.find_last_not_of(' ');
    return column >= static_cast<int>(first) * 2 && column < static_cast<int>(last + 1) * 2;
  }

  std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
};

// Each cell is drawn in colours of the pixels it covers, each colour of the picture standing
// for one colour of the terminal everywhere; a cell of one colour is a blank of that colour
// (nothing of a glyph beside the texts); and the tiled background is the same cell throughout.
TEST_F(PictureCellsTest, EveryCellInTheMappedColoursOfItsPixelsAndTheTilingEven) {
  for (const ModeCase& mode : kModes) {
    SCOPED_TRACE(mode.what);
    PictureSetting setting;
    setting.colours = mode.colours;
    setting.utf8 = mode.utf8;
    const std::string bytes = PictureBytes(*screen_, setting, {0, 0, 25});
    if (!mode.utf8) {
      for (const char c : bytes) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    }
    const auto cells = Show(bytes);
    std::set<std::tuple<char32_t, TerminalColour, TerminalColour>> tile_cells;
    int blank_beside_text = 0;
    for (int row = 0; row < 25; ++row) {
      for (int column = 0; column < 80; ++column) {
        if (UnderText(row, column)) continue;
        SCOPED_TRACE("row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
        const ShownCell& cell = cells[row][column];
        std::set<TerminalColour> allowed;
        for (const int colour : ColoursUnder(row, column)) allowed.insert(mode.mapped[colour]);
        ASSERT_TRUE(allowed.contains(cell.paper));
        if (cell.symbol != U' ') {
          ASSERT_TRUE(allowed.contains(cell.ink));
        }
        if (allowed.size() == 1) {
          ASSERT_EQ(cell.symbol, U' ');
          blank_beside_text +=
              screen_->RowText(row + 1).find_first_not_of(' ') != std::string::npos;
        }
        if (Tiled(row, column)) tile_cells.insert({cell.symbol, cell.ink, cell.paper});
      }
    }
    EXPECT_EQ(tile_cells.size(), 1u);
    EXPECT_GT(blank_beside_text, 40);  // the rows of the texts have blank cells beside them
  }
}

// The cell fitted to a few pixel patterns: lines one pixel thin stay, in their own colours.
TEST(FitCellTest, ThinLinesAndEdgesKeepTheirColours) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;  // a rectangle outline in colour 2 on black
    char32_t symbol;
    std::uint8_t ink, paper;
  };
  const Case cases[] = {
      {"a line along the cell's bottom", 0, 7, 3, 7, U'\u2581', 2, 0},
      {"a line down the cell's left", 0, 0, 0, 7, U'\u258E', 2, 0},
      {"a line down the cell's right: the left three quarters in black", 3, 0, 3, 7, U'\u258A', 0,
       2},
      {"a line along the top: seven eighths below in black", 0, 0, 3, 0, U'\u2587', 0, 2},
      {"nothing", -10, -10, -10, -10, U' ', 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto frame = std::make_unique<PictureFrame>();
    frame->DrawRectangle(c.x1, c.y1, c.x2, c.y2, 2);
    const PictureCell cell = FitCell(*frame, 0, 0, true);
    EXPECT_EQ(cell.symbol, c.symbol);
    EXPECT_EQ(cell.ink, c.ink);
    EXPECT_EQ(cell.paper, c.paper);
  }
}

// A cell of black and warm white pixels, from 8 rows of 4: '#' warm white, '.' black.
std::unique_ptr<PictureFrame> CellOf(const std::array<const char*, 8>& rows) {
  auto frame = std::make_unique<PictureFrame>();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 4; ++x) frame->SetPixel(x, y, rows[y][x] == '#' ? 3 : 0);
  }
  return frame;
}

// A block symbol stands for its pixels while at most a quarter of them (8) show in the wrong
// colour; a cell that every block gets more wrong is a pattern, shown by its tone as a shade.
TEST(FitCellTest, MoreThanEightPixelsOffTheBestBlockMakeAShade) {
  struct Case {
    const char* what;
    std::array<const char*, 8> rows;
    char32_t symbol;
    std::uint8_t ink, paper;
  };
  const Case cases[] = {
      // The lower half block, the best of the blocks, has the 8 pixels of the diagonals wrong.
      {"8 pixels off the lower half",
       {".###", "#.##", "##.#", "###.", "#...", ".#..", "..#.", "...#"},
       U'\u2584',
       0,
       3},
      // One black pixel more above: 9 wrong in the lower half, and in every other block more.
      {"9 pixels off the lower half",
       {".###", "#..#", "##.#", "###.", "#...", ".#..", "..#.", "...#"},
       U'\u2592',
       0,
       3},
      // Every block has half the pixels of a checkerboard wrong.
      {"a checkerboard, 16 pixels off any block",
       {".#.#", "#.#.", ".#.#", "#.#.", ".#.#", "#.#.", ".#.#", "#.#."},
       U'\u2592',
       0,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PictureCell cell = FitCell(*CellOf(c.rows), 0, 0, true);
    EXPECT_EQ(static_cast<std::uint32_t>(cell.symbol), static_cast<std::uint32_t>(c.symbol));
    EXPECT_EQ(cell.ink, c.ink);
    EXPECT_EQ(cell.paper, c.paper);
  }
}

}  // namespace
}  // namespace lumivant
