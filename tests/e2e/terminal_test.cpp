// The real terminal, end to end: the terminal probe (tests/e2e/probe) runs CursesTerminal in a
// pseudo-terminal, and what it shows is read back through an independent terminal emulator.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

// Runs the probe in a fresh emulated terminal for each test, sends it keys, signals or resizes,
// and compares what comes back: screen rows, cursor, bells, terminal modes, raw output and exit
// status. Most tests first wait for the help line, which shows that the probe has drawn its
// screen. They then read its log through KeyLog, whose counter must keep step with the probe's own
// numbering, so a session uses one log and asks it once per logged key. Small builders supply
// session options and key presses for the case tables, and expected screens are written out row by
// row.
const std::string kProbe = TERMINAL_PROBE;
// Stands in the last of the screen's 25 rows, so the layout tests also use it to check where the
// bottom row lands.
constexpr std::string_view kHelp =
    "probe: F5 hide cursor, F6 underline, F7 half block, F8 discard, F10 end";

// The column count must not be negative: as a string length it would turn into a huge number and
// the constructor would throw.
std::string Indented(int columns, std::string_view text) {
  return std::string(columns, ' ') + std::string(text);
}

// An odd blank goes to the right: a text of 61 characters in 80 columns gets 19 / 2 = 9 blanks
// before it. Bytes are counted, so the result is right for ASCII text only.
std::string Centred(std::string_view text, int width) {
  return Indented((width - static_cast<int>(text.size())) / 2, text);
}

// Reads back the probe's log: the n-th key pressed shows as the line "#n Name code [char]".
class KeyLog {
 public:
  // The session is held by reference and must outlive the log. The log reads only the screen, so
  // it may be created after the keys were sent, as long as none of their lines has been asked for.
  explicit KeyLog(PtySession& session) : session_(session) {}

  // The next logged line, without its number; empty if none came.
  std::string Next() {
    // The blank after the number keeps "#1 " from matching "#10 ". The count goes up even when no
    // line comes, so after a lost key the later calls look for numbers that are one too high.
    const std::string prefix = "#" + std::to_string(++count_) + " ";
    if (!session_.WaitForText(prefix)) return {};
    for (const std::string& row : session_.Rows()) {
      // Searched for anywhere in the row, because in a wider terminal the centred screen puts
      // blanks before the number.
      const std::size_t at = row.find(prefix);
      if (at != std::string::npos) return row.substr(at + prefix.size());
    }
    return {};
  }
  // The number of Next() calls so far. With the screen at the terminal's top edge and lines logged
  // from row 0, this is also the row just below the last line read.
  int count() const { return count_; }

 private:
  PtySession& session_;
  int count_ = 0;
};

// The screen as rows of text, for failure messages.
std::string Picture(const PtySession& session) {
  std::string picture;
  // The bar marks where each row starts, so leading blanks and empty rows can be seen in the
  // message.
  for (const std::string& row : session.Rows()) picture += "|" + row + "\n";
  return picture;
}

// Whatever is not set here keeps its default; the tests that pass no size expect 25 rows of 80
// columns.
SessionOptions Sized(int rows, int columns) {
  SessionOptions options;
  options.rows = rows;
  options.columns = columns;
  return options;
}

// As the cases use them, "NAME=value" sets a variable, "NAME=" makes it empty and a bare "NAME"
// removes it; an empty list leaves the session's usual environment.
SessionOptions WithEnvironment(std::vector<std::string> environment) {
  SessionOptions options;
  options.environment = std::move(environment);
  return options;
}

using Press = std::function<void(PtySession&)>;

// Sends exactly these bytes, for sequences that the emulator itself would not produce for the key.
// The string is captured by value because the press runs after this function has returned. A
// literal passed here ends at its first zero byte, so a NUL cannot be sent this way.
Press Bytes(std::string bytes) {
  return [bytes](PtySession& session) { session.SendBytes(bytes); };
}
// Leaves the choice of bytes to the emulator, which encodes the key according to the modes the
// probe has switched on.
Press NamedKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE) {
  return [=](PtySession& session) { session.PressKey(key, modifiers); };
}
Press Character(std::uint32_t c, VTermModifier modifiers) {
  return [=](PtySession& session) { session.PressCharacter(c, modifiers); };
}
// The macro adds n to an enumerator and gives an int, which C++ does not turn back into the enum
// without a cast.
VTermKey FunctionKey(int n) {
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
}

// One key and the line it must leave, without the "#n ". A key that types a character logs the
// name None, its code and its glyph, as in "None 97 a"; a key with a name of its own logs code 0
// and no glyph, as in "Left 0".
struct KeyCase {
  const char* what;
  Press press;
  const char* logged;
};

TEST(TerminalTest, KeysArriveAsTheProgramsKeys) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  // Codes are those of the PC character set (code page 437), so e acute is 130 and Esc, code 27,
  // shows as a left arrow. Alt with a letter logs the capital's code: x gives 88. DEL and Ctrl+H
  // both have to arrive as 8. The last two cases belong together: the unknown sequence must be
  // swallowed whole as one key, leaving nothing in front of the b.
  const KeyCase cases[] = {
      {"letter", Bytes("a"), "None 97 a"},
      {"left", NamedKey(VTERM_KEY_LEFT), "Left 0"},
      {"right", NamedKey(VTERM_KEY_RIGHT), "Right 0"},
      {"up", NamedKey(VTERM_KEY_UP), "Up 0"},
      {"down", NamedKey(VTERM_KEY_DOWN), "Down 0"},
      {"home as xterm sends it", NamedKey(VTERM_KEY_HOME), "Home 0"},
      {"end as xterm sends it", NamedKey(VTERM_KEY_END), "End 0"},
      {"home as tmux sends it", Bytes("\x1b[1~"), "Home 0"},
      {"end as tmux sends it", Bytes("\x1b[4~"), "End 0"},
      {"home as rxvt sends it", Bytes("\x1b[7~"), "Home 0"},
      {"end as rxvt sends it", Bytes("\x1b[8~"), "End 0"},
      {"ctrl+left", NamedKey(VTERM_KEY_LEFT, VTERM_MOD_CTRL), "CtrlLeft 0"},
      {"ctrl+right", NamedKey(VTERM_KEY_RIGHT, VTERM_MOD_CTRL), "CtrlRight 0"},
      {"ctrl+home", NamedKey(VTERM_KEY_HOME, VTERM_MOD_CTRL), "CtrlHome 0"},
      {"ctrl+end", NamedKey(VTERM_KEY_END, VTERM_MOD_CTRL), "CtrlEnd 0"},
      {"insert", NamedKey(VTERM_KEY_INS), "Insert 0"},
      {"delete", NamedKey(VTERM_KEY_DEL), "Delete 0"},
      {"page up", NamedKey(VTERM_KEY_PAGEUP), "PageUp 0"},
      {"page down", NamedKey(VTERM_KEY_PAGEDOWN), "PageDown 0"},
      {"esc alone", NamedKey(VTERM_KEY_ESCAPE), "None 27 \u2190"},
      {"F1", NamedKey(FunctionKey(1)), "F1 0"},
      {"F12", NamedKey(FunctionKey(12)), "F12 0"},
      {"tab", NamedKey(VTERM_KEY_TAB), "None 9 \u25CB"},
      {"shift+tab", NamedKey(VTERM_KEY_TAB, VTERM_MOD_SHIFT), "ShiftTab 0"},
      {"alt+x", Character('x', VTERM_MOD_ALT), "AltLetter 88"},
      {"enter", NamedKey(VTERM_KEY_ENTER), "None 13 \u266A"},
      {"backspace key", NamedKey(VTERM_KEY_BACKSPACE), "None 8 \u25D8"},
      {"backspace as DEL", Bytes("\x7f"), "None 8 \u25D8"},
      {"ctrl+h", Bytes("\x08"), "None 8 \u25D8"},
      {"ctrl+c", Bytes("\x03"), "None 3 \u2665"},
      {"ctrl+s", Bytes("\x13"), "None 19 \u203C"},
      {"ctrl+q", Bytes("\x11"), "None 17 \u25C4"},
      {"ctrl+v", Bytes("\x16"), "None 22 \u25AC"},
      {"ctrl+backslash", Bytes("\x1c"), "None 28 \u221F"},
      {"ctrl+j", Bytes("\x0a"), "None 10 \u25D9"},
      {"ctrl+z", Bytes("\x1a"), "None 26 \u2192"},
      {"e acute typed in UTF-8", Bytes("\u00e9"), "None 130 \u00e9"},
      {"sharp s typed in UTF-8", Bytes("\u00df"), "None 225 \u00df"},
      {"a sequence the terminal description lacks", Bytes("\x1b[3;5~"), "Other 0"},
      {"the key after it", Bytes("b"), "None 98 b"},
  };
  // One log serves the whole table, since the probe numbers its keys through the session; a new
  // log per case would find "#1 " again each time.
  KeyLog log(session);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each key is sent only after the line of the one before has been read. Sent straight after a
    // lone Esc, the next bytes could be taken as the rest of an escape sequence.
    c.press(session);
    EXPECT_EQ(log.Next(), c.logged);
  }
}

// Every form of the Ctrl keys the entry editor knows, as the terminals that send them do, is
// that key and no other (a Ctrl+Left that arrives as Ctrl+Right would jump the wrong way); every
// key of the numeric keypad in application mode types its sign.
TEST(TerminalTest, EveryCtrlSequenceAndKeypadKeyArrivesAsNamed) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  // The emulator knows one form of each Ctrl key, so the forms of other terminals are given as
  // bytes. A keypad key must log the ASCII code of its sign, such as 53 for 5, and keypad Enter
  // the same 13 as the main key.
  const KeyCase cases[] = {
      {"xterm ctrl+left", Bytes("\x1b[1;5D"), "CtrlLeft 0"},
      {"xterm ctrl+right", Bytes("\x1b[1;5C"), "CtrlRight 0"},
      {"xterm ctrl+home", Bytes("\x1b[1;5H"), "CtrlHome 0"},
      {"xterm ctrl+end", Bytes("\x1b[1;5F"), "CtrlEnd 0"},
      {"older xterm ctrl+left", Bytes("\x1b[5D"), "CtrlLeft 0"},
      {"older xterm ctrl+right", Bytes("\x1b[5C"), "CtrlRight 0"},
      {"rxvt ctrl+left", Bytes("\x1bOd"), "CtrlLeft 0"},
      {"rxvt ctrl+right", Bytes("\x1bOc"), "CtrlRight 0"},
      {"rxvt ctrl+home", Bytes("\x1b[7^"), "CtrlHome 0"},
      {"rxvt ctrl+end", Bytes("\x1b[8^"), "CtrlEnd 0"},
      {"keypad 0", NamedKey(VTERM_KEY_KP_0), "None 48 0"},
      {"keypad 1", NamedKey(VTERM_KEY_KP_1), "None 49 1"},
      {"keypad 2", NamedKey(VTERM_KEY_KP_2), "None 50 2"},
      {"keypad 3", NamedKey(VTERM_KEY_KP_3), "None 51 3"},
      {"keypad 4", NamedKey(VTERM_KEY_KP_4), "None 52 4"},
      {"keypad 5", NamedKey(VTERM_KEY_KP_5), "None 53 5"},
      {"keypad 6", NamedKey(VTERM_KEY_KP_6), "None 54 6"},
      {"keypad 7", NamedKey(VTERM_KEY_KP_7), "None 55 7"},
      {"keypad 8", NamedKey(VTERM_KEY_KP_8), "None 56 8"},
      {"keypad 9", NamedKey(VTERM_KEY_KP_9), "None 57 9"},
      {"keypad +", NamedKey(VTERM_KEY_KP_PLUS), "None 43 +"},
      {"keypad -", NamedKey(VTERM_KEY_KP_MINUS), "None 45 -"},
      {"keypad *", NamedKey(VTERM_KEY_KP_MULT), "None 42 *"},
      {"keypad /", NamedKey(VTERM_KEY_KP_DIVIDE), "None 47 /"},
      {"keypad ,", NamedKey(VTERM_KEY_KP_COMMA), "None 44 ,"},
      {"keypad .", NamedKey(VTERM_KEY_KP_PERIOD), "None 46 ."},
      {"keypad =", NamedKey(VTERM_KEY_KP_EQUAL), "None 61 ="},
      {"keypad enter", NamedKey(VTERM_KEY_KP_ENTER), "None 13 \u266A"},
  };
  KeyLog log(session);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.press(session);
    EXPECT_EQ(log.Next(), c.logged);
  }
  // A refused character rings the bell, so silence shows that no piece of a sequence was left over
  // and refused.
  EXPECT_EQ(session.bells(), 0);
}

// A key whose bytes come in two reads, the second a few milliseconds after the first (a slow
// link, a terminal that writes what it has), is still one key.
TEST(TerminalTest, AKeySplitBetweenTwoReadsIsOneKey) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  // The two parts joined make one key: C3 and A4 are a with diaeresis in UTF-8, code 132. The
  // first parts of the last four cases begin with Esc, so a reader that gave up too early would
  // log an Esc or an Alt key instead.
  const struct {
    const char* what;
    std::string first;
    std::string second;
    const char* logged;
  } cases[] = {
      {"a two-byte character", "\xc3", "\xa4", "None 132 \u00e4"},
      {"a three-byte character", "\xe2\x96", "\x91", "None 176 \u2591"},
      {"a cursor key", "\x1b[", "A", "Up 0"},
      {"a function key", "\x1b[1", "5~", "F5 0"},
      {"a ctrl sequence", "\x1b[1;5", "D", "CtrlLeft 0"},
      {"a keypad key", "\x1bO", "k", "None 43 +"},
  };
  KeyLog log(session);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session.SendBytes(c.first);
    // The first part taken by itself, then the rest 8 ms later: the gap is the input's own.
    ASSERT_TRUE(session.WaitUntil([&] { return session.UnreadInput() == 0; }));
    // Without the wait and this gap both parts could be taken in one read, and the case would pass
    // without testing a split key. The probe has to wait longer than this for the rest of a key.
    std::this_thread::sleep_for(milliseconds(8));
    session.SendBytes(c.second);
    EXPECT_EQ(log.Next(), c.logged);
  }
  EXPECT_EQ(session.bells(), 0);
}

TEST(TerminalTest, CharacterOutsideTheCharacterSetIsRefusedWithABeep) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  session.Type("\u20ac");  // the euro sign
  session.Type("a");
  KeyLog log(session);
  // The a has to be number 1, which shows that the euro sign was not logged as a key.
  EXPECT_EQ(log.Next(), "None 97 a");
  // Checked once the a has been logged, when the euro sign typed before it has been dealt with.
  EXPECT_EQ(session.bells(), 1);
}

struct LocaleCase {
  const char* what;
  std::vector<std::string> environment;
};

// All three environments must give the same code 130 for the two UTF-8 bytes of the letter: a
// missing locale and the C locale are both taken as UTF-8. Each case starts its own probe because
// a process gets its environment at the start.
TEST(TerminalTest, TypedAccentArrivesAsItsCodeAndShowsBack) {
  const LocaleCase cases[] = {
      {"UTF-8 locale", {}},
      {"no locale configured", {"LC_ALL", "LC_CTYPE", "LANG"}},
      {"the C locale", {"LC_ALL=C"}},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(kProbe, WithEnvironment(c.environment));
    ASSERT_TRUE(session.WaitForText(kHelp));
    session.Type("\u00e9");
    KeyLog log(session);
    EXPECT_EQ(log.Next(), "None 130 \u00e9");
  }
}

// The mode is the probe's only argument; "glyphs" and "forty" choose fixed pictures in place of
// the key log.
SessionOptions Mode(std::string mode) {
  SessionOptions options;
  options.arguments = {std::move(mode)};
  return options;
}

TEST(TerminalTest, EveryCodeShowsAsItsPcGlyph) {
  PtySession session(kProbe, Mode("glyphs"));
  // Four full blocks side by side stand only in the bottom row; the table of codes has that glyph
  // once, as code 219.
  ASSERT_TRUE(session.WaitForText("\u2588\u2588\u2588\u2588"));
  // Code c stands in row c / 32, column c % 32. Code 130, for example, is row 4, column 2, the e
  // acute, and code 219 is row 6, column 27, the full block. Rows 8 to 23 stay empty.
  std::vector<std::string> expected(25);
  expected[0] =
      " \u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B"
      "\u263C\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F"
      "\u2194\u25B2\u25BC";
  expected[1] = " !\"#$%&'()*+,-./0123456789:;<=>?";
  expected[2] = "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_";
  expected[3] = "`abcdefghijklmnopqrstuvwxyz{|}~\u2302";
  expected[4] =
      "\u00C7\u00FC\u00E9\u00E2\u00E4\u00E0\u00E5\u00E7\u00EA\u00EB\u00E8\u00EF\u00EE"
      "\u00EC\u00C4\u00C5\u00C9\u00E6\u00C6\u00F4\u00F6\u00F2\u00FB\u00F9\u00FF\u00D6"
      "\u00DC\u00A2\u00A3\u00A5\u20A7\u0192";
  expected[5] =
      "\u00E1\u00ED\u00F3\u00FA\u00F1\u00D1\u00AA\u00BA\u00BF\u2310\u00AC\u00BD\u00BC"
      "\u00A1\u00AB\u00BB\u2591\u2592\u2593\u2502\u2524\u2561\u2562\u2556\u2555\u2563"
      "\u2551\u2557\u255D\u255C\u255B\u2510";
  expected[6] =
      "\u2514\u2534\u252C\u251C\u2500\u253C\u255E\u255F\u255A\u2554\u2569\u2566\u2560"
      "\u2550\u256C\u2567\u2568\u2564\u2565\u2559\u2558\u2552\u2553\u256B\u256A\u2518"
      "\u250C\u2588\u2584\u258C\u2590\u2580";
  expected[7] =
      "\u03B1\u00DF\u0393\u03C0\u03A3\u03C3\u00B5\u03C4\u03A6\u0398\u03A9\u03B4\u221E"
      "\u03C6\u03B5\u2229\u2261\u00B1\u2265\u2264\u2320\u2321\u00F7\u2248\u00B0\u2219"
      "\u00B7\u221A\u207F\u00B2\u25A0\u00A0";
  // The bottom row is filled to its last column. Writing that corner cell can make a terminal
  // scroll, which would move every row up by one and fail the comparison.
  for (int column = 0; column < 80; ++column) expected[24] += "\u2588";
  EXPECT_EQ(session.Rows(), expected);
}

TEST(TerminalTest, FortyColumnScreenStandsInTheMiddle) {
  PtySession session(kProbe, Mode("forty"));
  ASSERT_TRUE(session.WaitForText("forty columns"));
  std::vector<std::string> expected(25);
  // Forty columns in a terminal of 80 leave (80 - 40) / 2 = 20 on each side.
  expected[0] = Indented(20, "forty columns");
  expected[24] = Indented(20, std::string(40, '#'));
  EXPECT_EQ(session.Rows(), expected);
  EXPECT_EQ(session.Cursor().row, 0);
  // The cursor is given in terminal columns: the 20 of the margin and the 13 characters of the
  // text.
  EXPECT_EQ(session.Cursor().column, 20 + 13);
}

// The shape counts only when the cursor is visible, so the hidden case carries a plain 0.
struct CursorCase {
  const char* what;
  VTermKey key;
  bool visible;
  int shape;
};

TEST(TerminalTest, CursorIsHiddenOrShownInTwoShapes) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  EXPECT_FALSE(session.Cursor().visible);
  // Each step starts from the state the step before left, so the order matters: underline is
  // reached once from a hidden cursor and once from the block.
  const CursorCase cases[] = {
      {"overtype", FunctionKey(6), true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {"insert", FunctionKey(7), true, VTERM_PROP_CURSORSHAPE_BLOCK},
      {"overtype again", FunctionKey(6), true, VTERM_PROP_CURSORSHAPE_UNDERLINE},
      {"hidden", FunctionKey(5), false, 0},
  };
  KeyLog log(session);
  for (const CursorCase& c : cases) {
    SCOPED_TRACE(c.what);
    session.PressKey(c.key);
    ASSERT_FALSE(log.Next().empty());
    // The style follows the picture that brought the line.
    session.WaitUntil([&] {
      return session.Cursor().visible == c.visible &&
             (!c.visible || session.Cursor().shape == c.shape);
    });
    const CursorState cursor = session.Cursor();
    EXPECT_EQ(cursor.visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(cursor.shape, c.shape);
    }
    // Below the line just logged, at its start.
    EXPECT_EQ(cursor.row, log.count());
    EXPECT_EQ(cursor.column, 0);
  }
}

TEST(TerminalTest, ScreenIsCentredInALargerTerminal) {
  PtySession session(kProbe, Sized(30, 100));
  ASSERT_TRUE(session.WaitForText(kHelp));
  session.Type("a");
  KeyLog log(session);
  ASSERT_EQ(log.Next(), "None 97 a");
  // The 25 x 80 screen starts at row (30 - 25) / 2 = 2 and column (100 - 80) / 2 = 10, so its
  // first row is row 2 and its last, row 24, becomes row 26.
  std::vector<std::string> expected(30);
  expected[2] = Indented(10, "#1 None 97 a");
  expected[26] = Indented(10, kHelp);
  EXPECT_EQ(session.Rows(), expected);
  EXPECT_EQ(session.Cursor().row, 3);
  EXPECT_EQ(session.Cursor().column, 10);
}

// The whole screen shown in place of the program's when the terminal is too small. The three lines
// are centred both ways: with 24 rows they start at row (24 - 3) / 2 = 10. At least three rows are
// needed, as the lines are stored by index without a check.
std::vector<std::string> SizeRequest(int rows, int columns) {
  std::vector<std::string> picture(rows);
  const int top = (rows - 3) / 2;
  picture[top] = Centred("LUMIVANT needs a terminal of at least 80 columns and 25 rows.", columns);
  picture[top + 1] = Centred(
      "This one has " + std::to_string(columns) + " columns and " + std::to_string(rows) + " rows.",
      columns);
  picture[top + 2] = Centred("Please enlarge it, or press Ctrl+C to quit.", columns);
  return picture;
}

TEST(TerminalTest, SmallTerminalAsksForRoomAndShowsTheScreenOnceEnlarged) {
  // One row too few, with just enough columns: the nearest miss in height.
  PtySession session(kProbe, Sized(24, 80));
  // Waits for the full picture, since a redraw may arrive in pieces; the comparison after it
  // reports the rows if they never match.
  session.WaitUntil([&] { return session.Rows() == SizeRequest(24, 80); });
  EXPECT_EQ(session.Rows(), SizeRequest(24, 80));
  EXPECT_FALSE(session.Cursor().visible);

  // A key typed while the screen cannot be seen is refused, not acted on blindly.
  session.Type("a");
  EXPECT_TRUE(session.WaitUntil([&] { return session.bells() == 1; }));

  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(kHelp)) << Picture(session);
  EXPECT_EQ(session.bells(), 1);
  session.Type("b");
  KeyLog log(session);
  // The b is number 1, so the a typed before the resize was dropped and not kept for later.
  EXPECT_EQ(log.Next(), "None 98 b");
}

TEST(TerminalTest, ResizingKeepsTheScreen) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  KeyLog log(session);
  session.Type("a");
  ASSERT_EQ(log.Next(), "None 97 a");

  // One column too few, with enough rows: the nearest miss in width.
  session.Resize(25, 79);
  session.WaitUntil([&] { return session.Rows() == SizeRequest(25, 79); });
  EXPECT_EQ(session.Rows(), SizeRequest(25, 79));

  session.Resize(30, 100);
  std::vector<std::string> expected(30);
  expected[2] = Indented(10, "#1 None 97 a");
  expected[26] = Indented(10, kHelp);
  session.WaitUntil([&] { return session.Rows() == expected; });
  EXPECT_EQ(session.Rows(), expected);

  session.Resize(25, 80);
  // Back at the exact size, the screen starts at the corner again and nothing of the shifted
  // picture may remain.
  std::vector<std::string> back_to_size(25);
  back_to_size[0] = "#1 None 97 a";
  back_to_size[24] = kHelp;
  session.WaitUntil([&] { return session.Rows() == back_to_size; });
  EXPECT_EQ(session.Rows(), back_to_size);
  session.Type("c");
  // Number 2 follows the a logged before the resizes: the probe kept its state through all of
  // them.
  EXPECT_EQ(log.Next(), "None 99 c");
}

TEST(TerminalTest, CtrlCEndsTheProgramWhileTheTerminalIsTooSmall) {
  PtySession session(kProbe, Sized(24, 80));
  ASSERT_TRUE(session.WaitForText("at least 80 columns"));
  // At a sufficient size this byte is an ordinary key, logged as code 3; only while the request
  // for room is shown does it end the program.
  session.SendBytes("\x03");
  ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(session));
}

TEST(TerminalTest, KeysTypedDuringAPauseAreDiscarded) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  KeyLog log(session);
  // F8 (the probe pauses 500 ms, then discards the type-ahead) and keys typed right after it,
  // in one write so that they are all waiting when the probe takes F8.
  session.SendBytes("\x1b[19~abc");
  ASSERT_EQ(log.Next(), "F8 0");
  session.Type("z");
  // The z is number 2, so a, b and c never reached the log. The F8 line must appear only after the
  // discard, or the z typed on seeing it would be thrown away too.
  EXPECT_EQ(log.Next(), "None 122 z");
}

TEST(TerminalTest, WithoutATerminalTheProgramSaysSoAndFails) {
  const CapturedRun run = RunWithoutTerminal(kProbe, {});
  // The exit status has a meaning only if the process exited by itself, hence the assertion first.
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 1);
  EXPECT_EQ(run.standard_error, "lumivant: standard input is not a terminal\n");
  // Nothing at all, so no control sequence went into a redirected output either.
  EXPECT_EQ(run.standard_output, "");
}

struct TerminalTypeCase {
  std::vector<std::string> environment;
  const char* message;
};

TEST(TerminalTest, UnusableTerminalTypeIsNamedAndFails) {
  const TerminalTypeCase cases[] = {
      {{"TERM=no-such-terminal"}, "lumivant: cannot use the terminal type \"no-such-terminal\""},
      {{"TERM"}, "lumivant: TERM is not set, so the terminal type is unknown"},
      {{"TERM="}, "lumivant: TERM is empty, so the terminal type is unknown"},
      {{"TERM=dumb"}, "lumivant: the terminal type \"dumb\" cannot place the cursor"},
  };
  for (const TerminalTypeCase& c : cases) {
    SCOPED_TRACE(c.message);
    PtySession session(kProbe, WithEnvironment(c.environment));
    const auto status = session.WaitForExit();
    // No status means that the program had not ended when the wait gave up, and reading it below
    // would be invalid.
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 1);
    EXPECT_TRUE(session.ScreenContains(c.message)) << session.output();
    // Compared with the whole mask, so both line editing and echo have to be on; a test for
    // non-zero would pass with just one of them.
    EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
  }
}

// A terminal of the xterm family whose own description is missing here (kitty's, on a machine
// that never had kitty) runs with xterm-256color's, and the program says so once it is done.
TEST(TerminalTest, AMissingXtermDescriptionIsStoodInForAndSaidAtTheEnd) {
  PtySession session(kProbe, WithEnvironment({"TERM=xterm-no-such-variant"}));
  ASSERT_TRUE(session.WaitForText(kHelp));
  session.PressKey(FunctionKey(6));
  KeyLog log(session);
  EXPECT_EQ(log.Next(), "F6 0");
  session.PressKey(FunctionKey(10));
  ExpectEndedCleanly(session);
  const std::string note =
      "lumivant: the terminal type \"xterm-no-such-variant\" has no terminal description here; "
      "\"xterm-256color\" was used in its place";
  // Searched in the raw output and not on the screen: the note is longer than a row of 80 columns,
  // and only the output shows what was sent before what.
  const std::string& output = session.output();
  const std::size_t said = output.find(note);
  ASSERT_NE(said, std::string::npos) << output;
  EXPECT_EQ(output.find(note, said + 1), std::string::npos) << "said more than once";
  // The sequence leaves the alternate screen, and its last use is the one that counts. If it was
  // never sent, rfind gives npos, the largest value, and the check fails as well.
  EXPECT_GT(said, output.rfind("\033[?1049l")) << "said before the screen was given back";
}

// How the program is ended and what must come of it. An exit status, if present, decides alone and
// the signal number is unused; otherwise the sanitizer flag is looked at before the signal number.
struct EndCase {
  const char* what;
  Press end;
  std::optional<int> exit_status;  // the program exits with this status
  int signal_number;               // otherwise it is ended by this signal
  bool sanitizer_may_take_over;    // a crash signal that a sanitizer may report and end on
};

TEST(TerminalTest, TheTerminalIsRestoredHoweverTheProgramEnds) {
  // SIGHUP differs from the other signals: the program handles it by exiting with status 1 and is
  // not ended by the signal.
  const EndCase cases[] = {
      {"F10", NamedKey(FunctionKey(10)), 0, 0, false},
      {"SIGTERM", [](PtySession& s) { s.Signal(SIGTERM); }, std::nullopt, SIGTERM, false},
      {"SIGINT", [](PtySession& s) { s.Signal(SIGINT); }, std::nullopt, SIGINT, false},
      {"SIGABRT", [](PtySession& s) { s.Signal(SIGABRT); }, std::nullopt, SIGABRT, false},
      {"SIGSEGV", [](PtySession& s) { s.Signal(SIGSEGV); }, std::nullopt, SIGSEGV, true},
      {"SIGHUP", [](PtySession& s) { s.Signal(SIGHUP); }, 1, 0, false},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(kProbe);
    ASSERT_TRUE(session.WaitForText(kHelp));
    // An underline differs from the block expected at the end, so a cursor style that was not
    // given back would show.
    session.PressKey(FunctionKey(6));  // a cursor style of the program's own
    KeyLog log(session);
    ASSERT_EQ(log.Next(), "F6 0");
    ASSERT_TRUE(session.alt_screen());
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.Cursor().shape == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
    // Checks that line editing and echo were really switched off; otherwise finding them on at the
    // end would prove nothing.
    ASSERT_EQ(session.Modes().c_lflag & (ICANON | ECHO), 0u);

    c.end(session);
    const auto status = session.WaitForExit();
    ASSERT_TRUE(status.has_value());
    // Tests whether a status is present, not its value, so the 0 of the F10 case takes this branch
    // too.
    if (c.exit_status) {
      ASSERT_TRUE(WIFEXITED(*status));
      EXPECT_EQ(WEXITSTATUS(*status), *c.exit_status);
    } else if (c.sanitizer_may_take_over) {
      // A sanitizer's handler comes after ours: it reports, then exits or aborts.
      EXPECT_TRUE(WIFSIGNALED(*status) || WEXITSTATUS(*status) != 0);
    } else {
      ASSERT_TRUE(WIFSIGNALED(*status));
      EXPECT_EQ(WTERMSIG(*status), c.signal_number);
    }
    EXPECT_FALSE(session.alt_screen());
    EXPECT_TRUE(session.Cursor().visible);
    EXPECT_EQ(session.Cursor().shape, VTERM_PROP_CURSORSHAPE_BLOCK);
    // The terminal's own style, not a steady block.
    EXPECT_EQ(session.CursorStyles(), (std::vector<std::string>{"4", "0"}));
    EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
  }
}

// Job control's stop (what Ctrl+Z sends from a shell's terminal) gives the terminal back as the
// end does, and the screen comes back, with the program's cursor, once the job is continued.
TEST(TerminalTest, AStopGivesTheTerminalBackAndContinuingDrawsTheScreenAgain) {
  SessionOptions options;
  // Gives the session a foreground job to stop and continue. POSIX does not let the default action
  // of SIGTSTP stop a process whose process group is orphaned.
  options.as_job = true;
  PtySession session(kProbe, options);
  ASSERT_TRUE(session.WaitForText(kHelp));
  session.PressKey(FunctionKey(6));  // a cursor style of the program's own
  KeyLog log(session);
  ASSERT_EQ(log.Next(), "F6 0");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.Cursor().shape == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));

  session.SignalForeground(SIGTSTP);
  ASSERT_TRUE(session.WaitUntil([&] { return session.ForegroundStopped(); }))
      << "the program did not stop";
  // The process can be seen as stopped while its last output is still to be read, so the checks
  // wait for that output to settle.
  session.WaitUntilStill();
  EXPECT_FALSE(session.alt_screen());
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(session.CursorStyles(), (std::vector<std::string>{"4", "0"}));
  EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));

  session.SignalForeground(SIGCONT);
  // No key is pressed after SIGCONT, so both the help and the old log line have to come from the
  // program redrawing by itself.
  ASSERT_TRUE(session.WaitUntil([&] {
    return session.alt_screen() && session.ScreenContains(kHelp) &&
           session.ScreenContains("#1 F6 0");
  })) << Picture(session);
  // The underline must return without another F6: the stop reset the style, and the program has to
  // set its own again.
  ASSERT_TRUE(session.WaitUntil(
      [&] { return session.Cursor().shape == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), 0u);
  session.Type("a");
  // Number 2, so the key count survived the stop and keys are read one at a time again.
  EXPECT_EQ(log.Next(), "None 97 a");
  session.PressKey(FunctionKey(10));
  ExpectEndedCleanly(session);
}

TEST(TerminalTest, HangingUpEndsTheProgramWithStatusOne) {
  PtySession session(kProbe);
  ASSERT_TRUE(session.WaitForText(kHelp));
  // Takes the terminal itself away, where the SIGHUP case above sends only the signal; both must
  // end in status 1.
  session.HangUp();
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 1);
}

}  // namespace
}  // namespace lumivant::e2e
