#include "shell/opening_screens.h"

#include "console/keyboard.h"

namespace lumivant {

const std::array<NoticeLine, 18> kNoticeLines = {{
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
    {1, "stake a shoot on it. Reports of faults and ideas for new features are welcome"},
    {1, "at the address below. Thank you for using LUMIVANT, and good light to you."},
    {0, ""},
    {33, "The LUMIVANT authors"},
    {34, "Project mailbox"},
    {26, "reachable through the project's home page"},
    {0, ""},
    {34, "press any key"},
}};

void TitleScreen(Context& context) {
  // The title picture takes its place here; until it is drawn the program opens with the
  // notice screen. Either way the display is left in 80-column text mode, cleared.
  context.screen.SetWidth(Screen::kMaxColumns);
  context.out.ClearScreen();
}

void NoticeScreen(Context& context) {
  context.out.ClearScreen();
  for (const NoticeLine& line : kNoticeLines) {
    if (line.column == 0) {
      context.out.Write({{"", EndLine}});
    } else {
      context.out.Write({{MoveToColumn{line.column}}, {line.text, EndLine}});
    }
  }
  WaitAnyKey(context);
}

}  // namespace lumivant
