#include "modules/picture/picture_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "console/screen.h"

namespace lumivant {
namespace {

std::string CursorTo(int row, int column) {
  return "\033[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// What follows the cursor move to `row`, `column` (from 1) and the attributes after it.
std::optional<std::string> TextAt(const std::string& bytes, int row, int column, std::size_t n) {
  const std::size_t move = bytes.find(CursorTo(row, column));
  if (move == std::string::npos) return std::nullopt;
  const std::size_t attributes_end = bytes.find('m', move);
  if (attributes_end == std::string::npos) return std::nullopt;
  return bytes.substr(attributes_end + 1, n);
}

class PictureDisplayTest : public ::testing::Test {
 protected:
  PictureDisplayTest() {
    screen_->EnterGraphicsMode();
    Write(10, 9, "LUMIVANT");
    Write(17, 13, "**press any key**");
  }
  void Write(int row, int column, std::string_view text) {
    screen_->PlaceCursor(row, column);
    for (char c : text) screen_->PutCharacter(static_cast<std::uint8_t>(c));
  }
  std::unique_ptr<Screen> screen_ = std::make_unique<Screen>();
};

// Each text is written over the cells that its 8 x 8 cells cover (two terminal cells each), in
// the middle of them, with the rest of them blank.
TEST_F(PictureDisplayTest, CharacterCellsCarryTheTextsAsCharactersOverTheirCells) {
  PictureSetting setting;
  const std::string bytes = PictureBytes(*screen_, setting, {2, 10, 30});
  for (int row = 0; row < 25; ++row) {
    EXPECT_NE(bytes.find(CursorTo(2 + row + 1, 11)), std::string::npos) << "row " << row;
  }
  // Columns 9 to 16 of 40 are terminal columns 17 to 32; 13 to 29 are 25 to 58.
  EXPECT_EQ(TextAt(bytes, 12, 10 + 17, 16), "    LUMIVANT    ");
  EXPECT_EQ(TextAt(bytes, 19, 10 + 25, 34),
            std::string(8, ' ') + "**press any key**" + std::string(9, ' '));
  EXPECT_TRUE(bytes.ends_with("\033[0m"));
}

struct PixelCase {
  const char* what;
  PictureProtocol protocol;
  PictureArea area;
  std::string starts;
  std::string has;
  std::string ends;
};

// One image at the top left of the area, which never scrolls the screen.
TEST_F(PictureDisplayTest, PixelsAreOneImageAtTheTopLeftOfTheArea) {
  const PixelCase cases[] = {
      {"sixel with a line below the area",
       PictureProtocol::Sixel,
       {3, 10, 30},
       CursorTo(4, 11) + "\033P",
       "\"1;1;720;",
       "\033\\\033[0m"},  // 80 cells of 9 pixels
      {"sixel on the last line: no scrolling",
       PictureProtocol::Sixel,
       {0, 0, 25},
       CursorTo(1, 1) + "\033[?80h\033P",
       "\"1;1;720;",
       "\033\\\033[?80l\033[0m"},
      {"kitty: the picture's PNG over 80 x 25 cells, the cursor kept",
       PictureProtocol::Kitty,
       {3, 10, 30},
       CursorTo(4, 11) + "\033_Ga=T,f=100,c=80,r=25,C=1,q=2,m=",
       ";iVBORw0KGgo",  // the PNG signature
       "\033\\\033[0m"},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.what);
    PictureSetting setting;
    setting.protocol = c.protocol;
    setting.cell_width = 9;
    setting.cell_height = 18;
    const std::string bytes = PictureBytes(*screen_, setting, c.area);
    EXPECT_TRUE(bytes.starts_with(c.starts));
    EXPECT_NE(bytes.find(c.has), std::string::npos);
    EXPECT_EQ(bytes.find("LUMIVANT"), std::string::npos);  // the texts are pixels too
    EXPECT_TRUE(bytes.ends_with(c.ends));
  }
  PictureSetting kitty;
  kitty.protocol = PictureProtocol::Kitty;
  EXPECT_EQ(PictureRemovalBytes(kitty), "\033_Ga=d,d=A\033\\");
  EXPECT_EQ(PictureRemovalBytes(PictureSetting{}), "");
}

// Sixel display mode would put the image at the screen's top left, away from an area that
// stands further right: such an area takes character cells.
TEST_F(PictureDisplayTest, SixelAreaOnTheLastLineAwayFromTheLeftTakesCells) {
  PictureSetting setting;
  setting.protocol = PictureProtocol::Sixel;
  const std::string bytes = PictureBytes(*screen_, setting, {0, 10, 25});
  EXPECT_EQ(bytes.find("\033P"), std::string::npos);
  EXPECT_EQ(TextAt(bytes, 10, 10 + 17, 16), "    LUMIVANT    ");
}

TEST(PictureDisplayTextModeTest, TextScreenHasNoPicture) {
  auto screen = std::make_unique<Screen>();
  EXPECT_EQ(PictureBytes(*screen, PictureSetting{}, {}), "");
}

}  // namespace
}  // namespace lumivant
