// The title picture: the frame the model draws, checked against the figures on their own, and
// the title screen in the program's flow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/picture_font.h"
#include "console/picture_frame.h"
#include "shell/opening_screens.h"
#include "shell/session.h"
#include "support/raised_code.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::RaisedCode;
using testing::ScriptedTerminal;
using testing::ScriptExhausted;
using testing::TrimmedRows;
using Rows = std::vector<std::string>;

// Which pixels lie inside the outer ellipse, decided from its own outline alone: on each row,
// the outline and everything between its leftmost and rightmost pixels.
struct EllipseInside {
  EllipseInside() {
    auto outline = std::make_unique<PictureFrame>();
    outline->DrawEllipse(kEllipseCentreX, kEllipseCentreY, kOuterEllipseRadius, kEllipseAspect, 3);
    for (int y = 0; y < PictureFrame::kHeight; ++y) {
      for (int x = 0; x < PictureFrame::kWidth; ++x) {
        if (outline->Pixel(x, y) != 3) continue;
        if (left[y] < 0) left[y] = x;
        right[y] = x;
      }
    }
  }
  bool Contains(int x, int y) const { return left[y] >= 0 && x >= left[y] && x <= right[y]; }

  std::vector<int> left = std::vector<int>(PictureFrame::kHeight, -1);
  std::vector<int> right = std::vector<int>(PictureFrame::kHeight, -1);
};

// The pixel of a text cell, if (x, y) lies in one of the title's texts.
std::optional<std::uint8_t> TextPixel(int x, int y) {
  const int row = y / 8 + 1;
  const int column = x / 8 + 1;
  for (const TitleText& text : kTitleTexts) {
    const int index = column - text.column;
    if (row != text.row || index < 0 || index >= static_cast<int>(text.text.size())) continue;
    const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(text.text[index]));
    return ((glyph[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1) ? 3 : 0;
  }
  return std::nullopt;
}

class TitlePictureTest : public ::testing::Test {
 protected:
  TitlePictureTest() {
    *picture_ = TitlePicture();
    // The figures without the fill and the texts, for what the fill must leave alone.
    unfilled_->DrawRectangle(kInnerBox.x1, kInnerBox.y1, kInnerBox.x2, kInnerBox.y2, 2);
    unfilled_->DrawRectangle(kOuterBox.x1, kOuterBox.y1, kOuterBox.x2, kOuterBox.y2, 2);
    unfilled_->DrawEllipse(kEllipseCentreX, kEllipseCentreY, kInnerEllipseRadius, kEllipseAspect,
                           3);
    unfilled_->DrawEllipse(kEllipseCentreX, kEllipseCentreY, kOuterEllipseRadius, kEllipseAspect,
                           3);
  }

  std::unique_ptr<PictureFrame> picture_ = std::make_unique<PictureFrame>();
  std::unique_ptr<PictureFrame> unfilled_ = std::make_unique<PictureFrame>();
  EllipseInside inside_;
};

// Every pixel outside the outer ellipse has the tile's colour for its position; every pixel
// inside it (the outline included) is as the figures left it, apart from the texts.
TEST_F(TitlePictureTest, FillCoversExactlyTheOutsideOfTheOuterEllipse) {
  int outside = 0;
  int filled_outside = 0;
  int changed_inside = 0;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    for (int x = 0; x < PictureFrame::kWidth; ++x) {
      const std::uint8_t pixel = picture_->Pixel(x, y);
      if (inside_.Contains(x, y)) {
        const std::optional<std::uint8_t> text = TextPixel(x, y);
        const std::uint8_t expected = text ? *text : unfilled_->Pixel(x, y);
        if (pixel != expected) {
          ++changed_inside;
          ADD_FAILURE_AT(__FILE__, __LINE__) << "inside pixel changed at " << x << ", " << y;
          if (changed_inside > 5) return;
        }
      } else {
        ++outside;
        filled_outside += pixel == TileColour(kBackgroundTile, x, y);
      }
    }
  }
  EXPECT_EQ(filled_outside, outside);
  EXPECT_EQ(changed_inside, 0);
  // The ellipse lies within the frame, with a tiled margin all round.
  EXPECT_GT(outside, 20000);
  EXPECT_LT(outside, 40000);
}

TEST_F(TitlePictureTest, BoxesKeepColourTwoInsideTheInnerEllipse) {
  for (const TitleBox& box : {kInnerBox, kOuterBox}) {
    for (int x = box.x1; x <= box.x2; ++x) {
      for (const int y : {box.y1, box.y2}) {
        ASSERT_EQ(picture_->Pixel(x, y), 2) << x << ", " << y;
        ASSERT_TRUE(inside_.Contains(x, y)) << x << ", " << y;
      }
    }
    for (int y = box.y1; y <= box.y2; ++y) {
      for (const int x : {box.x1, box.x2}) ASSERT_EQ(picture_->Pixel(x, y), 2) << x << ", " << y;
    }
  }
}

TEST_F(TitlePictureTest, RingAndInsideKeepTheBackground) {
  // Straight up from the centre: inside the inner box, the inner ellipse's top, the ring between
  // the ellipses, the outer ellipse's top (radii 81 and 84), then the tile.
  std::string column;
  for (int y = 103 - 86; y <= 103 - 78; ++y) {
    const int colour = picture_->Pixel(160, y);
    column += colour == 0 ? '.' : static_cast<char>('0' + colour);
  }
  std::string tile;
  for (int y = 103 - 86; y <= 103 - 85; ++y) {
    tile += static_cast<char>('0' + TileColour(kBackgroundTile, 160, y));
  }
  EXPECT_EQ(column, tile + "3..3...");
}

// Each text at its row and column of the 40-column grid, as the font draws it.
TEST_F(TitlePictureTest, TextsStandAtTheirCells) {
  EXPECT_EQ(kTitleTexts[0].text, "LUMIVANT");
  EXPECT_EQ(kTitleTexts[3].text, "**press any key**");
  for (const TitleText& text : kTitleTexts) {
    SCOPED_TRACE(std::string(text.text));
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const Glyph& glyph = GlyphOf(static_cast<std::uint8_t>(text.text[i]));
      for (int dy = 0; dy < 8; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
          const int x = (text.column - 1 + static_cast<int>(i)) * 8 + dx;
          const int y = (text.row - 1) * 8 + dy;
          const bool set = (glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1;
          ASSERT_EQ(picture_->Pixel(x, y), set ? 3 : 0) << "at " << x << ", " << y;
        }
      }
    }
    // Inside the inner box, clear of its lines.
    EXPECT_GT((text.column - 1) * 8, kInnerBox.x1);
    EXPECT_LT((text.column - 1 + static_cast<int>(text.text.size())) * 8, kInnerBox.x2);
  }
  // The first four letters of the name, as a picture.
  Rows name;
  for (int y = 72; y < 79; ++y) {
    std::string row;
    for (int x = 64; x < 96; ++x) row += picture_->Pixel(x, y) == 3 ? '#' : '.';
    name.push_back(row);
  }
  EXPECT_EQ(name, (Rows{
                      "##......##...##.##...##..######.",
                      "##......##...##.###.###....##...",
                      "##......##...##.#######....##...",
                      "##......##...##.##.#.##....##...",
                      "##......##...##.##...##....##...",
                      "##......##...##.##...##....##...",
                      "#######..#####..##...##..######.",
                  }));
}

// The title screen in the program's flow, on a scripted terminal that can show the picture.
struct TitleFlowFixture : ::testing::Test {
  TitleFlowFixture() { terminal.AllowGraphicsMode(); }

  ScriptedTerminal terminal;
  MemoryPrinterPort printer;
  std::unique_ptr<Context> context = std::make_unique<Context>(terminal, printer);
};

TEST_F(TitleFlowFixture, PictureWaitsForAKeyInTheGraphicsMode) {
  EXPECT_THROW(RunSession(*context), ScriptExhausted);  // no key: it waits at the title
  const Screen& shown = terminal.last_shown();
  ASSERT_NE(shown.picture(), nullptr);
  EXPECT_EQ(shown.width(), 40);
  auto expected = std::make_unique<PictureFrame>(TitlePicture());
  int different = 0;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    for (int x = 0; x < PictureFrame::kWidth; ++x) {
      different += shown.picture()->Pixel(x, y) != expected->Pixel(x, y);
    }
  }
  EXPECT_EQ(different, 0);
  EXPECT_EQ(TrimmedRows(shown, 10, 17), (Rows{
                                            "        LUMIVANT",
                                            "",
                                            "             (c) 2026 LUMIVANT",
                                            "            by its developers",
                                            "",
                                            "",
                                            "",
                                            "            **press any key**",
                                        }));
  EXPECT_EQ(terminal.cursor_shapes(), std::vector<CursorShape>{CursorShape::Hidden});
  // The title screen was abandoned with the script: the display went back to text all the same.
  EXPECT_EQ(terminal.mode_switches(), (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(context->screen.picture(), nullptr);
  EXPECT_EQ(context->screen.width(), 80);
}

TEST_F(TitleFlowFixture, AnyKeyLeavesForTheClearedTextScreen) {
  for (const Key key : {Key::Character(' '), Key::Extended(ExtendedKey::F1),
                        Key::Extended(ExtendedKey::Left), Key::Character(kEscape)}) {
    SCOPED_TRACE(key.code);
    ScriptedTerminal keys;
    keys.AllowGraphicsMode();
    keys.Press(key);
    Context run(keys, printer);
    TitleScreen(run);
    EXPECT_EQ(keys.keys_left(), 0u);
    EXPECT_EQ(keys.mode_switches(), (std::vector<std::string>{"enter", "leave"}));
    EXPECT_FALSE(keys.in_graphics_mode());
    EXPECT_EQ(run.screen.picture(), nullptr);
    EXPECT_EQ(run.screen.width(), 80);
    EXPECT_EQ(TrimmedRows(run.screen), Rows(25, ""));
    EXPECT_EQ(run.screen.row(), 1);
    EXPECT_EQ(run.screen.column(), 1);
  }
}

TEST_F(TitleFlowFixture, KeyLeadsToTheNoticeScreenIn80Columns) {
  terminal.Type("x");
  EXPECT_THROW(RunSession(*context), ScriptExhausted);
  const Screen& shown = terminal.last_shown();
  EXPECT_EQ(shown.picture(), nullptr);
  EXPECT_EQ(shown.width(), 80);
  EXPECT_EQ(TrimmedRows(shown, 2, 2), Rows{std::string(24, ' ') + "LUMIVANT Ver. 1.0"});
  EXPECT_EQ(TrimmedRows(shown, 7, 7).front().size(), 74u);  // a notice line beyond column 40
}

TEST(TitleRefusedTest, DisplayWithoutTheGraphicsModeRaisesIllegalFunctionCall) {
  ScriptedTerminal terminal;  // cannot show the graphics mode
  terminal.Type("x");
  MemoryPrinterPort printer;
  Context context(terminal, printer);
  context.out.Write({{"before", SameLine}});
  EXPECT_EQ(RaisedCode([&] { TitleScreen(context); }), kIllegalFunctionCall);
  EXPECT_EQ(terminal.mode_switches(), std::vector<std::string>{"refused"});
  // Still the text screen as it was, and the key still waiting for the notice screen.
  EXPECT_EQ(context.screen.picture(), nullptr);
  EXPECT_EQ(TrimmedRows(context.screen, 1, 1), Rows{"before"});
  EXPECT_EQ(terminal.keys_left(), 1u);
}

}  // namespace
}  // namespace lumivant
