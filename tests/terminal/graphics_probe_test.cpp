/*
 * Checks with tables of cases how a terminal's replies are read and which environment settings
 * steer the query and colour. The parser gets one run of bytes, in which replies and typed keys
 * may be mixed, and must return what the replies say along with the bytes that were no reply. The
 * environment checks build their own null-terminated arrays, so the settings of the machine
 * running them play no part. A mismatch does not stop a loop, and the trace names the row it came
 * from.
 */
#include "terminal/graphics_probe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumivant {
namespace {

struct AnswerCase {
  const char* what;
  std::string bytes;
  // True in the rows where a whole ESC [ ? ... c reply is present; a cell size or kitty reply
  // before it does not decide this.
  bool complete;
  // Needs 4 as a whole attribute: "62;4" counts, "62;14;22" does not.
  bool sixel;
  bool kitty;
  // The reply gives the height first: "6;20;10" means 10 wide and 20 high. If either number is out
  // of range, both stay 0.
  int cell_width;
  int cell_height;
  // What is left in its old order once the replies are cut out. An unfinished reply stays here,
  // while a refused cell size or a kitty refusal is still removed.
  std::string other_bytes;
};

// In the wrapping row, 4294967316 is 2^32 + 20 and 4294967306 is 2^32 + 10, so 32-bit wrapping
// would yield a believable 10 by 20 cell.
TEST(GraphicsProbeTest, AnswersArePickedOutOfTheInput) {
  const AnswerCase cases[] = {
      {"no graphics (the test emulator)", "\033[?1;2c", true, false, false, 0, 0, ""},
      {"a VT340-like terminal", "\033[?63;1;2;4;6;9;15;16;22;28c", true, true, false, 0, 0, ""},
      {"14 is not 4", "\033[?62;14;22c", true, false, false, 0, 0, ""},
      {"4 as the last attribute", "\033[?62;4c", true, true, false, 0, 0, ""},
      {"cell size before the attributes", "\033[6;20;10t\033[?62;4c", true, true, false, 10, 20,
       ""},
      {"kitty answers OK", "\033_Gi=31;OK\033\\\033[6;18;9t\033[?62;c", true, false, true, 9, 18,
       ""},
      {"kitty refuses", "\033_Gi=31;ENOTSUPPORTED:no\033\\\033[?62c", true, false, false, 0, 0, ""},
      {"keys typed around the answer", "ab\033[A\033[?1;2c\rq", true, false, false, 0, 0,
       "ab\033[A\rq"},
      {"a lone Esc typed", "\033\033[?1;2c", true, false, false, 0, 0, "\033"},
      {"not yet answered", "x\033[?1;", false, false, false, 0, 0, "x\033[?1;"},
      {"nothing", "", false, false, false, 0, 0, ""},
      {"a device attribute answer without '?' is not the primary one", "\033[>0;100;0c", false,
       false, false, 0, 0, "\033[>0;100;0c"},
      // A cell size is believed only between 1 and 1000 pixels each way.
      {"the largest cell", "\033[6;1000;1000t\033[?1c", true, false, false, 1000, 1000, ""},
      {"the smallest cell", "\033[6;1;1t\033[?1c", true, false, false, 1, 1, ""},
      {"a cell too wide", "\033[6;20;1001t\033[?1c", true, false, false, 0, 0, ""},
      {"a cell too high", "\033[6;20000;10t\033[?1c", true, false, false, 0, 0, ""},
      {"a cell of no width", "\033[6;20;0t\033[?1c", true, false, false, 0, 0, ""},
      {"numbers past any int", "\033[6;99999999999999999999;10t\033[?1c", true, false, false, 0, 0,
       ""},
      {"numbers that wrap an int back into range", "\033[6;4294967316;4294967306t\033[?1c", true,
       false, false, 0, 0, ""},
      {"a huge attribute ending in 4 is not sixel", "\033[?99999999999999999994c", true, false,
       false, 0, 0, ""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ProbeAnswer answer = ParseProbeAnswer(c.bytes);
    EXPECT_EQ(answer.complete, c.complete);
    EXPECT_EQ(answer.sixel, c.sixel);
    EXPECT_EQ(answer.kitty, c.kitty);
    EXPECT_EQ(answer.cell_width, c.cell_width);
    EXPECT_EQ(answer.cell_height, c.cell_height);
    EXPECT_EQ(answer.other_bytes, c.other_bytes);
  }
}

TEST(GraphicsProbeTest, KittyIsAskedOnlyWhereTheEnvironmentNamesATerminalThatSpeaksIt) {
  struct Case {
    std::vector<const char*> environment;
    bool kitty;
  };
  const Case cases[] = {
      {{"TERM=xterm-256color", "HOME=/root"}, false},
      {{"TERM=xterm-kitty"}, true},
      {{"TERM=xterm-256color", "KITTY_WINDOW_ID=3"}, true},
      {{"TERM=xterm-256color", "KITTY_WINDOW_ID="}, false},
      {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, true},
      {{"TERM=xterm-ghostty"}, true},
      {{"TERM_PROGRAM=tmux", "TERM=tmux-256color"}, false},
      {{"XTERM=kitty"}, false},
  };
  // Copied because the terminator is appended to the row's own list, and the table is const.
  for (Case c : cases) {
    // Shows just the first setting, so several rows share the label TERM=xterm-256color.
    SCOPED_TRACE(c.environment.front());
    // The callee gets a bare pointer without a length; this null marks the end.
    c.environment.push_back(nullptr);
    EXPECT_EQ(EnvironmentNamesKittyTerminal(c.environment.data()), c.kitty);
  }
  // The device attributes always come last: their answer ends the wait.
  EXPECT_EQ(ProbeQuery(false), "\033[16t\033[c");
  EXPECT_TRUE(ProbeQuery(true).starts_with("\033_G"));
  EXPECT_TRUE(ProbeQuery(true).ends_with("\033[16t\033[c"));
}

// NO_COLOR counts when it is set to anything but the empty text.
TEST(GraphicsProbeTest, ColourIsForbiddenByANonEmptyNoColor) {
  struct Case {
    const char* setting;
    bool forbids;
  };
  // The value 0 still forbids colour, and the name must match in full, with nothing before or
  // after it.
  const Case cases[] = {
      {"NO_COLOR=1", true},   {"NO_COLOR=0", true},   {"NO_COLOR=", false},
      {"NO_COLORS=1", false}, {"XNO_COLOR=1", false}, {"TERM=xterm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    // The setting comes second, so a search that stopped at the first entry would fail.
    const char* environment[] = {"HOME=/root", c.setting, nullptr};
    EXPECT_EQ(EnvironmentForbidsColour(environment), c.forbids);
  }
}

}  // namespace
}  // namespace lumivant
