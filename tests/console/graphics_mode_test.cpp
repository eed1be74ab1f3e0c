// The output operations in the graphics mode of the title picture: the same operations on a
// 40-column screen, each character drawn in the 320 x 200 frame at its 8 x 8 cell.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/output.h"
#include "console/picture_font.h"
#include "console/printer.h"
#include "console/screen.h"
#include "support/raised_code.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::RaisedCode;
using testing::TrimmedRows;
using Rows = std::vector<std::string>;

// Whether the cell at `row`, `column` of the frame shows `code` in the foreground colour on the
// background.
bool CellShows(const PictureFrame& frame, int row, int column, char code) {
  const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(code));
  for (int dy = 0; dy < 8; ++dy) {
    for (int dx = 0; dx < 8; ++dx) {
      const bool set = (glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1;
      const int x = (column - 1) * 8 + dx;
      const int y = (row - 1) * 8 + dy;
      if (frame.Pixel(x, y) != (set ? PictureFrame::kForeground : frame.background())) return false;
    }
  }
  return true;
}

class GraphicsModeTest : public ::testing::Test {
 protected:
  GraphicsModeTest() { screen_->EnterGraphicsMode(); }
  const PictureFrame& frame() const { return *screen_->picture(); }

  std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
  MemoryPrinterPort port_;
  PrinterStream printer_{port_};
  Output out_{*screen_, printer_};
};

TEST_F(GraphicsModeTest, TextIsWrittenInTheFrameAtItsCellsOnA40ColumnLine) {
  EXPECT_EQ(screen_->width(), 40);
  out_.PlaceCursor(3, 36);
  out_.Write({{"Lens", SameLine}});  // columns 36 to 39
  // The fit rule measures the 40-column line: six characters from column 40 start a new line.
  out_.Write({{"f/16.0", EndLine}});
  EXPECT_EQ(TrimmedRows(*screen_, 3, 5), (Rows{std::string(35, ' ') + "Lens", "f/16.0", ""}));
  EXPECT_TRUE(CellShows(frame(), 3, 36, 'L'));
  EXPECT_TRUE(CellShows(frame(), 3, 39, 's'));
  EXPECT_TRUE(CellShows(frame(), 3, 40, ' '));
  EXPECT_TRUE(CellShows(frame(), 4, 1, 'f'));
  EXPECT_TRUE(CellShows(frame(), 4, 6, '0'));
  EXPECT_EQ(RaisedCode([&] { out_.PlaceCursor(1, 41); }), kIllegalFunctionCall);
}

TEST_F(GraphicsModeTest, ClearScreenClearsTheFrameToTheBackgroundAndHomesTheCursor) {
  screen_->picture()->SetBackground(1);
  out_.PlaceCursor(20, 20);
  out_.Write({{"x", SameLine}});
  screen_->picture()->DrawRectangle(0, 0, 319, 199, 2);
  out_.ClearScreen();
  for (const auto& [x, y] : {std::pair{0, 0}, {319, 199}, {156, 152}}) {
    EXPECT_EQ(frame().Pixel(x, y), 1);
  }
  EXPECT_EQ(TrimmedRows(*screen_), Rows(25, ""));
  EXPECT_EQ(screen_->row(), 1);
  EXPECT_EQ(screen_->column(), 1);
}

TEST_F(GraphicsModeTest, ANewLineOnRow24ScrollsTheFrameWithTheText) {
  out_.PlaceCursor(24, 1);
  out_.Write({{"A", EndLine}});
  out_.PlaceCursor(25, 1);
  out_.Write({{"Z", SameLine}});
  EXPECT_EQ(TrimmedRows(*screen_, 23, 25), (Rows{"A", "", "Z"}));
  EXPECT_TRUE(CellShows(frame(), 23, 1, 'A'));
  EXPECT_TRUE(CellShows(frame(), 24, 1, ' '));
  EXPECT_TRUE(CellShows(frame(), 25, 1, 'Z'));
}

TEST_F(GraphicsModeTest, LeavingGivesTheCleared80ColumnTextScreenWithoutAFrame) {
  out_.PlaceCursor(5, 5);
  out_.Write({{"title", EndLine}});
  screen_->LeaveGraphicsMode();
  EXPECT_EQ(screen_->picture(), nullptr);
  EXPECT_EQ(screen_->width(), 80);
  EXPECT_EQ(TrimmedRows(*screen_), Rows(25, ""));
  EXPECT_EQ(screen_->row(), 1);
  EXPECT_EQ(screen_->column(), 1);
  out_.PlaceCursor(1, 41);
  out_.Write({{std::string(40, 'x'), EndLine}});  // fits the 80-column line again
  EXPECT_EQ(TrimmedRows(*screen_, 1, 1), Rows{std::string(40, ' ') + std::string(40, 'x')});
}

}  // namespace
}  // namespace lumivant
