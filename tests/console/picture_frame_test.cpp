#include "console/picture_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/picture_font.h"

namespace lumivant {
namespace {

using Rows = std::vector<std::string>;

// The pixels of x0..x1, y0..y1 as rows of colour digits, '.' for colour 0.
Rows Region(const PictureFrame& frame, int x0, int y0, int x1, int y1) {
  Rows rows;
  for (int y = y0; y <= y1; ++y) {
    std::string row;
    for (int x = x0; x <= x1; ++x) {
      const int colour = frame.Pixel(x, y);
      row += colour == 0 ? '.' : static_cast<char>('0' + colour);
    }
    rows.push_back(row);
  }
  return rows;
}

// The frames are 64 000 pixels each: kept off the stack.
std::unique_ptr<PictureFrame> NewFrame() {
  return std::make_unique<PictureFrame>();
}

constexpr FillTile kTile = {200, 181, 108, 51};

TEST(TileColourTest, EachRowOfTheTileGivesFourPixelsFromTheLeft) {
  const Rows expected = {"3.2.", "2311", "123.", ".3.3"};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
      const char digit = expected[static_cast<std::size_t>(y % 4)][static_cast<std::size_t>(x % 4)];
      EXPECT_EQ(TileColour(kTile, x, y), digit == '.' ? 0 : digit - '0');
    }
  }
}

TEST(PictureFrameTest, RectangleOutlineRunsThroughBothCornersInEitherOrder) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "corners swapped" : "corners in order");
    auto frame = NewFrame();
    if (swapped) {
      frame->DrawRectangle(6, 4, 1, 1, 2);
    } else {
      frame->DrawRectangle(1, 1, 6, 4, 2);
    }
    EXPECT_EQ(Region(*frame, 0, 0, 7, 5), (Rows{
                                              "........",
                                              ".222222.",
                                              ".2....2.",
                                              ".2....2.",
                                              ".222222.",
                                              "........",
                                          }));
  }
}

TEST(PictureFrameTest, FiguresOutsideTheFrameAreClipped) {
  auto frame = NewFrame();
  frame->DrawRectangle(-5, -5, 400, 300, 1);
  frame->DrawEllipse(0, 0, 500, 1.0f, 3);
  frame->SetPixel(320, 0, 3);
  frame->SetPixel(0, 200, 3);
  EXPECT_EQ(frame->Pixel(0, 0), 0);
  EXPECT_EQ(frame->Pixel(319, 199), 0);
}

TEST(PictureFrameTest, SmallEllipseIsASymmetricClosedOutline) {
  auto frame = NewFrame();
  frame->DrawEllipse(6, 4, 6.0f, 0.5f, 3);  // vertical radius 3
  EXPECT_EQ(Region(*frame, 0, 0, 12, 8), (Rows{
                                             ".............",
                                             "...3333333...",
                                             ".33.......33.",
                                             "3...........3",
                                             "3...........3",
                                             "3...........3",
                                             ".33.......33.",
                                             "...3333333...",
                                             ".............",
                                         }));
}

struct EllipseCase {
  float radius;
  float aspect;
  int horizontal;  // the radii drawn, in whole pixels
  int vertical;
};

// The outline's extreme pixels lie exactly at the radii, which are whole pixels: the aspect is
// held as a fraction of 256 (0.6 as 154/256) and the vertical radius rounded.
TEST(PictureFrameTest, EllipseRadiiAreWholePixelsFromTheAspectInUnitsOf256) {
  const EllipseCase cases[] = {
      {134.0f, 0.6f, 134, 81},  // 134 * 154 / 256 = 80.6
      {139.0f, 0.6f, 139, 84},  // 83.6
      {10.4f, 1.0f, 10, 10},    // the radius rounded first
      {10.6f, 0.5f, 11, 6},     // 5.5 rounds up
      {20.0f, 2.0f, 10, 20},    // an aspect above 1 makes the radius the vertical one
      {12.0f, 0.0f, 12, 0},     // flat: a line
  };
  constexpr int cx = 160;
  constexpr int cy = 100;
  for (const EllipseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << " aspect " << c.aspect);
    auto frame = NewFrame();
    frame->DrawEllipse(cx, cy, c.radius, c.aspect, 3);
    int left = PictureFrame::kWidth, right = -1, top = PictureFrame::kHeight, bottom = -1;
    for (int y = 0; y < PictureFrame::kHeight; ++y) {
      for (int x = 0; x < PictureFrame::kWidth; ++x) {
        if (frame->Pixel(x, y) != 3) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(left, cx - c.horizontal);
    EXPECT_EQ(right, cx + c.horizontal);
    EXPECT_EQ(top, cy - c.vertical);
    EXPECT_EQ(bottom, cy + c.vertical);
    EXPECT_EQ(frame->Pixel(cx + c.horizontal, cy), 3);
    EXPECT_EQ(frame->Pixel(cx, cy - c.vertical), 3);
  }
}

// A fill from outside never reaches the centre: the outline has no gap, at any size or aspect
// that leaves an inside.
TEST(PictureFrameTest, EllipseOutlinesAreClosedAgainstTheFill) {
  const float aspects[] = {0.1f, 0.3f, 0.6f, 1.0f, 1.7f, 4.0f};
  for (float radius = 12.0f; radius <= 90.0f; radius += 11.0f) {
    for (const float aspect : aspects) {
      SCOPED_TRACE(testing::Message() << "radius " << radius << " aspect " << aspect);
      auto frame = NewFrame();
      frame->DrawEllipse(160, 100, radius, aspect, 3);
      frame->TileFill(0, 0, {0x55, 0x55, 0x55, 0x55}, 3);  // colour 1 everywhere it reaches
      EXPECT_EQ(frame->Pixel(160, 100), 0);
      EXPECT_EQ(frame->Pixel(0, 0), 1);
    }
  }
}

// The pattern's own pixels of colour 3 do not stop the fill: the region is decided before any
// pixel is changed, so an empty frame takes the whole pattern.
TEST(PictureFrameTest, FillOfAnEmptyFrameLaysTheWholeTile) {
  auto frame = NewFrame();
  frame->TileFill(100, 50, kTile, 3);
  int wrong = 0;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    for (int x = 0; x < PictureFrame::kWidth; ++x) {
      if (frame->Pixel(x, y) != TileColour(kTile, x, y)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(PictureFrameTest, FillStopsAtTheBoundaryColourOnlyAndNotAcrossADiagonal) {
  auto frame = NewFrame();
  // A diagonal line of colour 3 cuts off the top left corner; pixels of other colours are part
  // of the region and take the tile.
  for (int i = 0; i <= 5; ++i) frame->SetPixel(5 - i, i, 3);
  frame->SetPixel(6, 6, 2);
  frame->SetPixel(7, 1, 1);
  frame->TileFill(7, 7, {0xFF, 0xFF, 0xFF, 0xFF}, 2 + 1);  // colour 3 wherever it reaches
  frame->SetPixel(5, 0, 1);  // the line itself marked apart from what the fill laid
  for (int i = 1; i <= 5; ++i) frame->SetPixel(5 - i, i, 1);
  EXPECT_EQ(Region(*frame, 0, 0, 8, 7), (Rows{
                                            ".....1333",
                                            "....13333",
                                            "...133333",
                                            "..1333333",
                                            ".13333333",
                                            "133333333",
                                            "333333333",
                                            "333333333",
                                        }));
}

TEST(PictureFrameTest, FillStartingOnTheBoundaryColourChangesNothing) {
  auto frame = NewFrame();
  frame->SetPixel(0, 0, 3);
  frame->TileFill(0, 0, kTile, 3);
  EXPECT_EQ(Region(*frame, 0, 0, 3, 1), (Rows{"3...", "...."}));
}

// A region of many short spans (a comb of 1-pixel teeth over the whole frame) is filled
// without running deep: the fill keeps its own stack of spans.
TEST(PictureFrameTest, FillReachesEveryToothOfAComb) {
  auto frame = NewFrame();
  for (int x = 1; x < PictureFrame::kWidth; x += 2) {
    for (int y = 1; y < PictureFrame::kHeight; ++y) frame->SetPixel(x, y, 3);
  }
  frame->TileFill(0, PictureFrame::kHeight - 1, {0x55, 0x55, 0x55, 0x55}, 3);
  int filled = 0;
  for (int y = 0; y < PictureFrame::kHeight; ++y) {
    for (int x = 0; x < PictureFrame::kWidth; ++x) filled += frame->Pixel(x, y) == 1;
  }
  // Row 0 whole, and every even column below it.
  EXPECT_EQ(filled,
            PictureFrame::kWidth + (PictureFrame::kWidth / 2) * (PictureFrame::kHeight - 1));
}

TEST(PictureFrameTest, CharacterTakesItsWholeCellOnTheBackground) {
  auto frame = NewFrame();
  frame->SetBackground(1);
  frame->Clear();
  frame->DrawCharacter(2, 3, 'L', 3);  // pixels 16-23 across, 8-15 down
  EXPECT_EQ(Region(*frame, 15, 7, 24, 16), (Rows{
                                               "1111111111",
                                               "1331111111",
                                               "1331111111",
                                               "1331111111",
                                               "1331111111",
                                               "1331111111",
                                               "1331111111",
                                               "1333333311",
                                               "1111111111",
                                               "1111111111",
                                           }));
}

TEST(PictureFrameTest, ScrollMovesTextRowsUpAndLeavesTheLastRow) {
  auto frame = NewFrame();
  frame->DrawCharacter(2, 1, 'I', 3);
  frame->DrawCharacter(24, 1, 'I', 3);
  frame->DrawCharacter(25, 1, 'I', 3);
  frame->ScrollTextRows();
  const Rows glyph_i = Region(*frame, 0, 192, 7, 199);  // row 25 stays as it was
  EXPECT_EQ(Region(*frame, 0, 0, 7, 7), glyph_i);       // row 2 is now row 1
  EXPECT_EQ(Region(*frame, 0, 176, 7, 183), glyph_i);   // row 24 is now row 23
  EXPECT_EQ(Region(*frame, 0, 184, 7, 191), Rows(8, "........"));
  EXPECT_EQ(glyph_i[0], ".333333.");
}

TEST(PictureFontTest, PrintableCodesHaveGlyphsOfTheirOwn) {
  EXPECT_EQ(GlyphOf(' '), Glyph{});
  for (int code = 33; code <= 126; ++code) {
    SCOPED_TRACE(static_cast<char>(code));
    EXPECT_NE(GlyphOf(static_cast<std::uint8_t>(code)), Glyph{});
    for (int other = 32; other < code; ++other) {
      EXPECT_NE(GlyphOf(static_cast<std::uint8_t>(code)), GlyphOf(static_cast<std::uint8_t>(other)))
          << "same as " << static_cast<char>(other);
    }
  }
  // A code without a glyph of its own shows, rather than vanishing.
  EXPECT_NE(GlyphOf(200), Glyph{});
  EXPECT_EQ(GlyphOf(200), GlyphOf(7));
}

}  // namespace
}  // namespace lumivant
