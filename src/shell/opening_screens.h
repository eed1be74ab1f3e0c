#pragma once

#include <array>
#include <string_view>

#include "console/context.h"
#include "console/output.h"
#include "console/picture_frame.h"

namespace lumivant {

// The rights and author lines stand on both opening screens. On the title picture they stand
// inside the inner box.
inline constexpr std::string_view kRightsLine = "(c) 2026 LUMIVANT";
inline constexpr std::string_view kAuthorLine = "by its developers";

// One line of the notice screen: its column (0 for an empty line) and text.
struct NoticeLine {
  int column;
  std::string_view text;
};

// The notice screen, top to bottom from row 1.
extern const std::array<NoticeLine, 18> kNoticeLines;

// One text of the title picture, at its cell of the 40-column grid.
struct TitleText {
  int row;
  int column;
  std::string_view text;
};
extern const std::array<TitleText, 4> kTitleTexts;

// The figures of the title picture.
struct TitleBox {
  int x1, y1, x2, y2;
};
inline constexpr TitleBox kInnerBox = {60, 60, 260, 145};
inline constexpr TitleBox kOuterBox = {55, 55, 265, 150};
inline constexpr std::uint8_t kBoxColour = 2;
inline constexpr int kEllipseCentreX = 160;
inline constexpr int kEllipseCentreY = 103;
inline constexpr float kInnerEllipseRadius = 134.0f;
inline constexpr float kOuterEllipseRadius = 139.0f;
inline constexpr float kEllipseAspect = 0.6f;
inline constexpr FillTile kBackgroundTile = {200, 181, 108, 51};

// The opening picture in the graphics mode; waits for a key. Returns with the display in
// 80-column text mode, cleared, the cursor at row 1, column 1. A display that cannot show the
// graphics mode raises "Illegal function call" and stays in its text mode.
void TitleScreen(Context& context);

// Draws the title picture with the output operations of a screen in the graphics mode, from
// clearing it to its last text.
void DrawTitlePicture(Output& out);

// The title picture as the model holds it, drawn without any terminal.
PictureFrame TitlePicture();

// The title, version, rights and distribution notice; waits for a key. The notice stays on the
// screen for the caller to clear.
void NoticeScreen(Context& context);

}  // namespace lumivant
