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

using NoticeScreenLines = std::array<NoticeLine, 18>;

// The notice screen, top to bottom from row 1, for a build that gives reports the address
// `contact_address` of `contact_name`. Without an address (empty) the address block's three
// lines, at the same columns, send reports to the source of the copy.
constexpr NoticeScreenLines NoticeLines(std::string_view contact_name,
                                        std::string_view contact_address) {
  NoticeScreenLines lines = {{
      {0, ""},
      {25, "LUMIVANT Ver. 1.0"},
      {0, ""},
      {34, kRightsLine},
      {33, kAuthorLine},
      {0, ""},
      {6, "This program may be copied and shared freely, provided that no fee is"},
      {1, "charged beyond the cost of the medium, that this notice stays with it, and that"},
      {1, "the program is passed on unchanged. It comes with no warranty of any kind."},
      {1, "Photographers rely on its numbers: check any result that matters before you"},
      {1, "stake a shoot on it. Reports of faults and ideas for new features are welcome;"},
      {1, "the lines below say where. Thank you for using LUMIVANT, and good light to you."},
      {0, ""},
      {33, contact_name},
      {34, contact_address},
      {26, "Please give the version shown above."},
      {0, ""},
      {34, "press any key"},
  }};
  if (contact_address.empty()) {
    lines[13].text = "Report problems to";
    lines[14].text = "the source of this copy,";
    lines[15].text = "giving the version shown above.";
  }
  return lines;
}

// The notice screen of this build, with the address it was configured with.
extern const NoticeScreenLines kNoticeLines;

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

// Draws the notice screen `lines` on a cleared screen.
void DrawNoticeScreen(Output& out, const NoticeScreenLines& lines);

// The title, version, rights and distribution notice; waits for a key. The notice stays on the
// screen for the caller to clear.
void NoticeScreen(Context& context);

}  // namespace lumivant
