#pragma once

#include <array>
#include <string_view>

#include "console/context.h"

namespace lumivant {

// The rights and author lines stand on both opening screens.
inline constexpr std::string_view kRightsLine = "(c) 2026 LUMIVANT authors";
inline constexpr std::string_view kAuthorLine = "by the LUMIVANT developers";

// One line of the notice screen: its column (0 for an empty line) and text.
struct NoticeLine {
  int column;
  std::string_view text;
};

// The notice screen, top to bottom from row 1.
extern const std::array<NoticeLine, 18> kNoticeLines;

// The opening picture. It returns with the display in 80-column text mode, cleared, the cursor
// at row 1, column 1.
void TitleScreen(Context& context);

// The title, version, rights and distribution notice; waits for a key. The notice stays on the
// screen for the caller to clear.
void NoticeScreen(Context& context);

}  // namespace lumivant
