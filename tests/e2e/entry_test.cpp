// Prompted entry and the main menu through the real terminal: build/lumivant in a
// pseudo-terminal, read back by libvterm. The depth-of-field chart's prompts are the entries
// reachable from the menu; the value an entry was read as shows on the chart that follows (the
// focal length on the lens line, the focused distance at the start of each row).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

using std::chrono::milliseconds;
using Rows = std::vector<std::string>;

// Drives the real program through a pseudo-terminal and compares whole 25-row screens, cursor
// position, bell count and the number shown on the finished chart. A test starts a session through
// the EntryTest fixture, types keys, builds the expected rows with the helpers below and waits
// until the screen matches. FinishChart then ends the entry and answers the remaining prompts, so
// that the lens line shows how the entry was read. Screens are polled because the program draws on
// its own time; checks that something did not happen first wait for the screen to be still, for a
// later bell or for a time limit.
const std::string kProgram = LUMIVANT_BINARY;
const std::string kFocalPrompt = "Enter Focal Length of Lens in Milimeters: ";
constexpr int kPromptRow = 9;      // row 10
constexpr int kPromptColumn = 15;  // column 16
// The prompt is 42 characters with its trailing blank, so entries start at column 15 + 42 = 57.
// This is computed at start-up from kFocalPrompt, which therefore has to be defined above it.
const int kEntryColumn = kPromptColumn + static_cast<int>(kFocalPrompt.size());

std::string Indented(int columns, std::string_view text) {
  return std::string(columns, ' ') + std::string(text);
}

std::string TrimmedRight(std::string text) {
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first prompt's row with `entry` after the prompt, as Rows() gives it.
std::string FocalPromptRow(std::string_view entry) {
  // Trimming also removes blanks at the end of `entry`, and the prompt's own last blank when the
  // entry is empty. Such blanks can be proved only by the cursor column, not by the row.
  return TrimmedRight(Indented(kPromptColumn, kFocalPrompt + std::string(entry)));
}

// The lens line of the chart for a focal length whose number text is `number`.
std::string LensLine(std::string_view number) {
  // `number` brings its own sign position: " 50" for a positive value, "-1" for a negative one.
  return Indented(28, "  LENS =" + std::string(number) + " MILLIMETERS");
}

Rows MenuRows() {
  // 25 rows to match the session's screen; rows not filled in stay empty strings and so are
  // required to be blank.
  Rows rows(25);
  rows[9] = Indented(28, "Main Menu");
  rows[11] = Indented(28, "(D)epth of field charting");
  rows[12] = Indented(28, "(R)equired f/stop & focus point");
  rows[13] = Indented(28, "(G)uide # calculations");
  rows[14] = Indented(28, "(C)hart of flash guide numbers");
  rows[15] = Indented(28, "(Q)uit");
  rows[17] = Indented(28, "Select:");
  return rows;
}

std::string Picture(const Rows& rows) {
  std::string picture;
  for (const std::string& row : rows) picture += "|" + row + "\n";
  return picture;
}

using Press = std::function<void(PtySession&)>;

Press Text(std::string text) {
  // The text is captured by value, since the Press is stored in a case table and runs long after
  // this function has returned.
  return [text](PtySession& session) { session.Type(text); };
}
Press Key(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE) {
  return [=](PtySession& session) { session.PressKey(key, modifiers); };
}
Press CtrlKey(VTermKey key) {
  return Key(key, VTERM_MOD_CTRL);
}
// A lone Esc is told from the start of a key sequence by the quiet after it.
Press Quiet() {
  return [](PtySession& session) { session.WaitUntilStill(milliseconds(150)); };
}
VTermKey FunctionKey(int n) {
  // The macro yields a plain integer, which C++ does not convert to the enumeration without a
  // cast.
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n));
}

class EntryTest : public ::testing::Test {
 protected:
  void StartAtMenu(VTermKey notice_key = VTERM_KEY_ENTER) {
    // Replaces any earlier session, so a test looping over cases gets a fresh program, screen and
    // bell count each time round. The ASSERTs here only leave this function; callers wrap the call
    // in ASSERT_NO_FATAL_FAILURE to stop as well.
    session_ = std::make_unique<PtySession>(kProgram, WithoutTitle());
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->PressKey(notice_key);
    ASSERT_TRUE(session_->WaitForText("Select:"));
  }
  // The depth-of-field chart's first prompt, waiting for the focal length.
  void StartAtFocalPrompt() {
    ASSERT_NO_FATAL_FAILURE(StartAtMenu());
    session_->Type("d");
    // The prompt's last blank is cut off before the search, because blanks at the end of a row do
    // not appear in the row's text.
    ASSERT_TRUE(session_->WaitForText(kFocalPrompt.substr(0, kFocalPrompt.size() - 1)));
  }
  // Enter on the focal length, then the other three prompts: the chart with its sub-menu. One
  // aperture keeps the chart on one screen whatever the focal length.
  void FinishChart() {
    session_->Type("\r");
    ASSERT_TRUE(session_->WaitForText("Enter Maximum (widest) Aperture of Lens:"));
    // Widest and smallest aperture are both 16, which leaves the single aperture; 120 answers the
    // last prompt. The keys are sent together, as the program reads them one prompt after another.
    session_->Type("16\r16\r120\r");
    ASSERT_TRUE(session_->WaitForText("(R)eturn to main menu"));
  }
  // Waits for `rows` and the cursor at (`row`, `column`), shown or hidden; false if they did
  // not come.
  bool WaitForPicture(const Rows& rows, int row, int column, bool visible = true) {
    return session_->WaitUntil(
        [&] {
          // Rows and cursor are tested in the same poll. Tested one after the other, each could
          // match at a different moment while the program is still drawing.
          const CursorState cursor = session_->Cursor();
          return session_->Rows() == rows && cursor.row == row && cursor.column == column &&
                 cursor.visible == visible;
        },
        milliseconds(2000));
  }
  bool WaitForHiddenCursor() {
    return session_->WaitUntil([&] { return !session_->Cursor().visible; });
  }
  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(EntryTest, TheEntryFollowsThePromptDirectlyWithTheCursorAfterIt) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow("");
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn)) << Picture(session().Rows());

  session().Type("50");
  rows[kPromptRow] = FocalPromptRow("50");
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn + 2)) << Picture(session().Rows());
  // The prompt must stand as written, with no question mark added between it and the entry.
  EXPECT_FALSE(session().ScreenContains("?"));
  ASSERT_NO_FATAL_FAILURE(FinishChart());
  EXPECT_EQ(session().Row(0), LensLine(" 50"));
}

struct EditCase {
  const char* what;
  std::vector<Press> keys;
  std::string entry;  // as it stands on the screen after the prompt
  // Counted from the start of the entry, 0 being its first character; the test adds kEntryColumn
  // to get the screen column.
  int cursor;         // entry cursor position
  // The exact number of beeps since the program started, so a case with 0 also proves that its
  // keys were accepted silently.
  int bells;
  std::optional<std::string> value;  // number text on the lens line; none: not read here
};

TEST_F(EntryTest, EditingKeysChangeTheEntryOnTheScreenAndTheValueRead) {
  const VTermKey kLeft = VTERM_KEY_LEFT, kRight = VTERM_KEY_RIGHT, kHome = VTERM_KEY_HOME,
                 kEnd = VTERM_KEY_END, kIns = VTERM_KEY_INS, kDel = VTERM_KEY_DEL;
  // Typing overtypes unless insert mode is on. In the first case "123" leaves the cursor at 3, two
  // Lefts bring it to 1, and 9 replaces the 2: "193" with the cursor at 2. Tab from position 1
  // writes seven blanks up to position 8, so a following 2 lands there and the cursor ends at 9.
  // Blanks inside a number are skipped when it is read, which is why "12 34" gives 1234. In the
  // beep case, "\x1b" and "a" are separate literals because a hex escape would otherwise take the
  // a as a further digit.
  const EditCase cases[] = {
      {"left then a digit overtypes",
       {Text("123"), Key(kLeft), Key(kLeft), Text("9")},
       "193",
       2,
       0,
       " 193"},
      {"left at position 0 stays",
       {Text("12"), Key(kHome), Key(kLeft), Text("9")},
       "92",
       1,
       0,
       " 92"},
      {"home and end", {Text("123"), Key(kHome), Key(kEnd), Text("4")}, "1234", 4, 0, " 1234"},
      {"right moves over a character",
       {Text("123"), Key(kHome), Key(kRight), Text("9")},
       "193",
       2,
       0,
       " 193"},
      {"right at the end adds a blank", {Text("1"), Key(kRight), Text("2")}, "1 2", 3, 0, " 12"},
      {"right twice at the end adds two blanks",
       {Text("1"), Key(kRight), Key(kRight)},
       "1  ",
       3,
       0,
       " 1"},
      {"insert mode inserts",
       {Text("123"), Key(kHome), Key(kIns), Text("9")},
       "9123",
       1,
       0,
       " 9123"},
      {"insert pressed twice is overtype again",
       {Text("123"), Key(kHome), Key(kIns), Key(kIns), Text("9")},
       "923",
       1,
       0,
       " 923"},
      {"left ends insert mode",
       {Text("123"), Key(kHome), Key(kIns), Text("9"), Key(kLeft), Text("8")},
       "8123",
       1,
       0,
       " 8123"},
      {"right ends insert mode",
       {Text("123"), Key(kHome), Key(kIns), Key(kRight), Text("9")},
       "193",
       2,
       0,
       " 193"},
      {"delete keeps insert mode",
       {Text("123"), Key(kHome), Key(kIns), Key(kDel), Text("9")},
       "923",
       1,
       0,
       " 923"},
      {"backspace", {Text("123"), Key(VTERM_KEY_BACKSPACE)}, "12", 2, 0, " 12"},
      {"ctrl+h is backspace", {Text("123"), Text("\x08")}, "12", 2, 0, " 12"},
      {"backspace inside the entry",
       {Text("123"), Key(kLeft), Key(VTERM_KEY_BACKSPACE)},
       "13",
       1,
       0,
       " 13"},
      {"backspace at position 0 deletes the first character",
       {Text("123"), Key(kHome), Key(VTERM_KEY_BACKSPACE)},
       "23",
       0,
       0,
       " 23"},
      {"backspace on an empty entry", {Key(VTERM_KEY_BACKSPACE), Text("5")}, "5", 1, 0, " 5"},
      {"delete", {Text("123"), Key(kHome), Key(kDel)}, "23", 0, 0, " 23"},
      {"delete at the end", {Text("123"), Key(kDel)}, "123", 3, 0, " 123"},
      {"esc erases the entry",
       {Text("123"), Key(VTERM_KEY_ESCAPE), Quiet(), Text("45")},
       "45",
       2,
       0,
       " 45"},
      {"esc, then nothing", {Text("123"), Key(VTERM_KEY_ESCAPE), Quiet()}, "", 0, 0, " 0"},
      {"ctrl+u erases the entry", {Text("123"), Text("\x15"), Text("45")}, "45", 2, 0, " 45"},
      {"ctrl+end erases to the end",
       {Text("12345"), Key(kHome), Key(kRight), Key(kRight), CtrlKey(kEnd)},
       "12",
       2,
       0,
       " 12"},
      {"ctrl+e erases to the end",
       {Text("12345"), Key(kLeft), Key(kLeft), Text("\x05")},
       "123",
       3,
       0,
       " 123"},
      {"ctrl+left to the start of the word",
       {Text("12 34"), CtrlKey(kLeft), Text("9")},
       "12 94",
       4,
       0,
       " 1294"},
      {"ctrl+left twice",
       {Text("12 34"), CtrlKey(kLeft), CtrlKey(kLeft), Text("9")},
       "92 34",
       1,
       0,
       " 9234"},
      {"a point separates words", {Text("1.25"), CtrlKey(kLeft), Text("9")}, "1.95", 3, 0, " 1.95"},
      {"ctrl+right to the next word",
       {Text("12 34 56"), Key(kHome), CtrlKey(kRight), Text("9")},
       "12 94 56",
       4,
       0,
       " 129456"},
      {"ctrl+right after the last word goes to the end",
       {Text("12 34"), Key(kHome), CtrlKey(kRight), CtrlKey(kRight), Text("9")},
       "12 349",
       6,
       0,
       " 12349"},
      {"ctrl+right ends insert mode",
       {Text("12 34"), Key(kHome), Key(kIns), CtrlKey(kRight), Text("9")},
       "12 94",
       4,
       0,
       " 1294"},
      {"tab to the next multiple of 8",
       {Text("1"), Key(VTERM_KEY_TAB), Text("2")},
       "1       2",
       9,
       0,
       " 12"},
      {"tab overtypes",
       {Text("123456789"), Key(kHome), Key(VTERM_KEY_TAB)},
       "        9",
       8,
       0,
       " 9"},
      {"tab in insert mode inserts",
       {Text("12"), Key(kHome), Key(kIns), Key(VTERM_KEY_TAB)},
       "        12",
       8,
       0,
       " 12"},
      {"ctrl+k, ctrl+n: home, end",
       {Text("123"), Text("\x0b"), Text("9"), Text("\x0e"), Text("4")},
       "9234",
       4,
       0,
       " 9234"},
      {"ctrl+], ctrl+\\: left, right",
       {Text("123"), Text("\x1d"), Text("\x1d"), Text("\x1c"), Text("9")},
       "129",
       3,
       0,
       " 129"},
      {"ctrl+b, ctrl+f: word left, word right",
       {Text("12 34 56"), Text("\x02"), Text("\x02"), Text("\x06"), Text("9")},
       "12 34 96",
       7,
       0,
       " 123496"},
      {"ctrl+r: insert mode",
       {Text("123"), Key(kHome), Text("\x12"), Text("9")},
       "9123",
       1,
       0,
       " 9123"},
      {"keys with no effect",
       {Text("1"), Key(FunctionKey(1)), Key(FunctionKey(12)), Text("\x0a"), Text("\x14"),
        Text("2")},
       "12",
       2,
       0,
       " 12"},
      {"refused keys beep",
       {Text("1"), Key(VTERM_KEY_UP), Key(VTERM_KEY_DOWN), Key(VTERM_KEY_PAGEUP),
        Key(VTERM_KEY_PAGEDOWN), Key(VTERM_KEY_TAB, VTERM_MOD_SHIFT), CtrlKey(kHome), Text("\x07"),
        Text("\x0c"),
        Text("\x1b"
             "a"),
        Text("2")},
       "12",
       2,
       9,
       " 12"},
      {"control characters are entered as their symbols",
       {Text("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a")},
       "\u263A\u2666\u263C\u25BA\u25C4\u203C\u25AC\u21A8\u2191\u2193\u2192",
       11,
       0,
       std::nullopt},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
    for (const Press& press : c.keys) press(session());
    Rows rows(25);
    rows[kPromptRow] = FocalPromptRow(c.entry);
    // For an entry ending in blanks the cursor is the only evidence: "1" and Right twice shows the
    // same row as "1" alone, but with the cursor at 3.
    EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn + c.cursor))
        << Picture(session().Rows()) << "cursor column " << session().Cursor().column;
    EXPECT_EQ(session().bells(), c.bells);
    // The case without a value holds symbols that are no number, so the test stops at the screen
    // and does not press Enter.
    if (c.value) {
      ASSERT_NO_FATAL_FAILURE(FinishChart());
      EXPECT_EQ(session().Row(0), LensLine(*c.value));
    }
  }
}

struct ReadCase {
  const char* entry;
  const char* value;  // number text on the lens line
};

TEST_F(EntryTest, NumbersAreReadByTheEntryRules) {
  // Blanks are skipped, and an exponent may be written with E or D. &H is hexadecimal, & or &O
  // octal: &O17 is 8 + 7 = 15, and &HFFFF is a signed 16-bit value, hence -1. Results show at most
  // seven digits, so 1234.5678 becomes 1234.568 and 12345678 needs an exponent. An unfinished
  // number counts as far as it goes: "1E" is 1 and "-" is 0. A value too small to hold, such as
  // 1E-50, becomes 0 without a message.
  const ReadCase cases[] = {
      {"", " 0"},
      {"   ", " 0"},
      {" 3 5 ", " 35"},
      {"2.5e1", " 25"},
      {"2.5D1", " 25"},
      {"&H10", " 16"},
      {"&HFFFF", "-1"},
      {"&O17", " 15"},
      {"&17", " 15"},
      {"7%", " 7"},
      {"70000&", " 70000"},
      {"7.5!", " 7.5"},
      {"7.5#", " 7.5"},
      {".", " 0"},
      {"-", " 0"},
      {"E5", " 0"},
      {"1E", " 1"},
      {"-.5", "-.5"},
      {"1234.5678", " 1234.568"},
      {"12345678", " 1.234568E+07"},
      {"8388607.5", " 8388608"},
      {".00000015", " 1.5E-07"},
      {"1E-50", " 0"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(std::string("entry \"") + c.entry + "\"");
    ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
    // Enter is left to FinishChart, so the first case sends nothing here and tests Enter on an
    // empty entry.
    session().Type(c.entry);
    ASSERT_NO_FATAL_FAILURE(FinishChart());
    EXPECT_EQ(session().Row(0), LensLine(c.value));
  }
}

struct RefusalCase {
  const char* entry;
  const char* message;  // the line between the empty line and "Redo from start", if any
};

TEST_F(EntryTest, RefusedEntriesAreAnsweredBelowTheEntryAndAskedForAgain) {
  // A null message means that "Redo from start" follows directly. 1E39 exceeds the largest
  // single-precision value, about 3.4E+38. The suffix % asks for a 16-bit integer, so 40000% is
  // too large for it, and 7.0% is refused for its point although its value is whole; 3000000000&
  // does not fit 32 bits.
  const RefusalCase cases[] = {
      {"12abc", nullptr},
      {"--3", nullptr},
      {"1,5", nullptr},
      {"1.2.3", nullptr},
      {"1E39", "Overflow"},
      {"-1E39", "Overflow"},
      {"7.5%", "Type mismatch"},
      {"7.0%", "Type mismatch"},
      {"40000%", "Type mismatch"},
      {"3000000000&", "Type mismatch"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
    // Insert mode does not outlast the refused entry.
    session().Type(c.entry);
    session().PressKey(VTERM_KEY_INS);
    session().Type("\r");
    Rows rows(25);
    rows[kPromptRow] = FocalPromptRow(c.entry);
    // One line is left empty below the entry on row 9. Without a message, "Redo from start" is on
    // row 11 and the new prompt on row 12; with one, the message takes row 11 and both move down
    // by one.
    int row = kPromptRow + 2;
    if (c.message) rows[row++] = c.message;
    rows[row++] = "Redo from start";
    // The repeated prompt starts at column 0 and not at 15, so the indent is cut off again. After
    // the increments above, `row` is the row of this prompt and is used for the new entry too.
    rows[row] = FocalPromptRow("").substr(kPromptColumn);
    const int prompt_end = static_cast<int>(kFocalPrompt.size());
    EXPECT_TRUE(WaitForPicture(rows, row, prompt_end)) << Picture(session().Rows());
    // The picture check covers position and visibility but not shape. The underline shape is
    // overtype, so it shows that the Insert pressed before Enter was forgotten.
    EXPECT_TRUE(session().WaitUntil([&] {
      const CursorState cursor = session().Cursor();
      return cursor.visible && cursor.shape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
    })) << "cursor shape "
        << session().Cursor().shape;
    EXPECT_EQ(session().bells(), 0);

    // The new entry starts empty and is read.
    session().Type("50");
    rows[row] = kFocalPrompt + "50";
    EXPECT_TRUE(WaitForPicture(rows, row, prompt_end + 2)) << Picture(session().Rows());
    ASSERT_NO_FATAL_FAILURE(FinishChart());
    EXPECT_EQ(session().Row(0), LensLine(" 50"));
  }
}

TEST_F(EntryTest, RefusalsRepeatedPastTheLastRowScrollTheScreen) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  // Each refusal moves the prompt down three rows: the line end, the empty line and the message.
  // Six of them would put it on row 9 + 18 = 27, so the 24-row window scrolls by four, leaving the
  // last prompt on row 23 and the first, from row 9, on row 5.
  for (int i = 0; i < 6; ++i) session().Type("x\r");
  session().Type("x");
  Rows rows(25);
  rows[5] = FocalPromptRow("x");
  for (int row = 7; row < 24; row += 3) {
    rows[row] = "Redo from start";
    rows[row + 1] = kFocalPrompt + "x";
  }
  EXPECT_TRUE(WaitForPicture(rows, 23, static_cast<int>(kFocalPrompt.size()) + 1))
      << Picture(session().Rows());

  // An entry that runs past the last row of the window scrolls it as it wraps; the row below
  // the window is never used.
  const std::string more(40, 'y');
  // 80 columns less the 42 of the prompt and the x already typed leave 37, so three of the 40
  // characters wrap to the next line and the cursor ends at column 3.
  const std::size_t on_first_line = 80 - kFocalPrompt.size() - 1;
  session().Type(more);
  rows.erase(rows.begin());
  // Inserting at 23, and not at the end, scrolls only rows 0 to 23 and keeps the bottom row of the
  // screen in its place.
  rows.insert(rows.begin() + 23, more.substr(on_first_line));
  rows[22] = kFocalPrompt + "x" + more.substr(0, on_first_line);
  EXPECT_TRUE(WaitForPicture(rows, 23, 3)) << Picture(session().Rows());
  session().Type("\r");
  // The entry ends on row 23, so the empty line, the message and the new prompt each need one more
  // row: three scrolls.
  for (int scroll = 0; scroll < 3; ++scroll) {
    rows.erase(rows.begin());
    rows.insert(rows.begin() + 23, "");
  }
  rows[22] = "Redo from start";
  rows[23] = TrimmedRight(kFocalPrompt);
  EXPECT_TRUE(WaitForPicture(rows, 23, static_cast<int>(kFocalPrompt.size())))
      << Picture(session().Rows());
}

TEST_F(EntryTest, ALongEntryContinuesOnTheNextLine) {
  const int first_line = 80 - kEntryColumn;  // 23 characters fit after the prompt
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  // 30 characters: 23 beside the prompt and 7 on the next row, which puts the cursor at column 7
  // there. The leading zeros keep the value at 5 however long the entry is.
  const std::string entry = std::string(29, '0') + "5";
  session().Type(entry);
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow(entry.substr(0, first_line));
  rows[kPromptRow + 1] = entry.substr(first_line);
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow + 1, 7)) << Picture(session().Rows());

  // An insertion moves the rest over the line end; a deletion takes it back and blanks the
  // character that left the entry.
  session().PressKey(VTERM_KEY_HOME);
  session().PressKey(VTERM_KEY_INS);
  session().Type("7");
  // Now 31 characters, so the second row holds 8. The cursor stays on the first row, just after
  // the inserted 7.
  const std::string inserted = "7" + entry;
  rows[kPromptRow] = FocalPromptRow(inserted.substr(0, first_line));
  rows[kPromptRow + 1] = inserted.substr(first_line);
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn + 1)) << Picture(session().Rows());

  session().PressKey(VTERM_KEY_HOME);
  // Back to 30 characters. If the eighth cell of the second row were not blanked, the old 5 would
  // remain beside the new one and the row would end in 55.
  session().PressKey(VTERM_KEY_DEL);
  rows[kPromptRow] = FocalPromptRow(entry.substr(0, first_line));
  rows[kPromptRow + 1] = entry.substr(first_line);
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn)) << Picture(session().Rows());
  ASSERT_NO_FATAL_FAILURE(FinishChart());
  EXPECT_EQ(session().Row(0), LensLine(" 5"));
}

TEST_F(EntryTest, EscErasesAnEntryOverTwoLines) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  session().Type(std::string(30, '9'));
  // The cursor is now inside the second line, so Esc has to go back up to the row of the prompt as
  // well as clear both rows.
  session().PressKey(VTERM_KEY_LEFT);
  session().PressKey(VTERM_KEY_ESCAPE);
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow("");
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn)) << Picture(session().Rows());
}

TEST_F(EntryTest, TheLineEndAfterAnEntryFollowsTheLineTheCursorStoodOn) {
  struct Case {
    const char* what;
    bool home;
    // Enter ends the line the cursor is on, not the last line of the entry. From the end (row 10)
    // the message comes on row 12; from Home (row 9) it comes on row 11, directly below the second
    // part of the entry, which stays on the screen.
    int redo_row;
  };
  const Case cases[] = {{"cursor at the end, on the second line", false, kPromptRow + 3},
                        {"cursor at home, on the first line", true, kPromptRow + 2}};
  const std::string entry(30, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
    session().Type(entry);
    if (c.home) session().PressKey(VTERM_KEY_HOME);
    session().Type("\r");
    Rows rows(25);
    rows[kPromptRow] = FocalPromptRow(entry.substr(0, 23));
    rows[kPromptRow + 1] = entry.substr(23);
    rows[c.redo_row] = "Redo from start";
    rows[c.redo_row + 1] = TrimmedRight(kFocalPrompt);
    EXPECT_TRUE(WaitForPicture(rows, c.redo_row + 1, static_cast<int>(kFocalPrompt.size())))
        << Picture(session().Rows());
  }
}

TEST_F(EntryTest, TheEntryKeepsTo255Characters) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  // The zeros fill the entry and only the last character counts, so the value on the chart tells
  // whether the 255th character was kept.
  const std::string entry = std::string(254, '0') + "7";
  session().Type(entry);
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow(entry.substr(0, 23));
  rows[kPromptRow + 1] = entry.substr(23, 80);
  rows[kPromptRow + 2] = entry.substr(103, 80);
  rows[kPromptRow + 3] = entry.substr(183);
  // 255 characters take 23 + 80 + 80 + 72 columns, so the entry ends on the fourth row with the
  // cursor at column 72.
  ASSERT_TRUE(WaitForPicture(rows, kPromptRow + 3, 72)) << Picture(session().Rows());
  EXPECT_EQ(session().bells(), 0);

  // A 256th character, a blank added by Right, a character inserted: each refused.
  session().Type("9");
  // Waiting for the exact count after each key ties every beep to its own key; one check at the
  // end could not tell which key was refused.
  ASSERT_TRUE(session().WaitUntil([&] { return session().bells() == 1; }));
  session().PressKey(VTERM_KEY_RIGHT);
  ASSERT_TRUE(session().WaitUntil([&] { return session().bells() == 2; }));
  session().PressKey(VTERM_KEY_HOME);
  session().PressKey(VTERM_KEY_INS);
  session().Type("9");
  ASSERT_TRUE(session().WaitUntil([&] { return session().bells() == 3; }));
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn)) << Picture(session().Rows());

  // Overtyping does not make the entry longer.
  session().PressKey(VTERM_KEY_END);
  // End also leaves insert mode, so the 8 replaces the last character and is not refused as a
  // 256th. It moves the cursor from column 71 back to 72.
  session().PressKey(VTERM_KEY_LEFT);
  session().Type("8");
  rows[kPromptRow + 3].back() = '8';
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow + 3, 72)) << Picture(session().Rows());
  ASSERT_NO_FATAL_FAILURE(FinishChart());
  EXPECT_EQ(session().Row(0), LensLine(" 8"));
  EXPECT_EQ(session().bells(), 3);
}

TEST_F(EntryTest, TheCursorShowsOnlyAtPromptsAndTellsInsertFromOvertype) {
  ASSERT_NO_FATAL_FAILURE(StartAtMenu());
  EXPECT_FALSE(session().Cursor().visible);
  session().Type("d");
  ASSERT_TRUE(session().WaitUntil([&] { return session().Cursor().visible; }));
  EXPECT_EQ(session().Cursor().shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  // Two words, so that the word movements in the table below have somewhere to go.
  session().Type("12 34");

  // Insert mode is recognised as any visible shape other than the underline. A hidden cursor
  // satisfies neither this nor the overtype check.
  const auto insert_shape = [&] {
    const CursorState cursor = session().Cursor();
    return cursor.visible && cursor.shape != VTERM_PROP_CURSORSHAPE_UNDERLINE;
  };
  const auto overtype_shape = [&] {
    const CursorState cursor = session().Cursor();
    return cursor.visible && cursor.shape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
  };
  // Keys that leave insert mode, each after Insert.
  const std::pair<const char*, Press> ending[] = {
      {"left", Key(VTERM_KEY_LEFT)},
      {"right", Key(VTERM_KEY_RIGHT)},
      {"home", Key(VTERM_KEY_HOME)},
      {"end", Key(VTERM_KEY_END)},
      {"ctrl+left", CtrlKey(VTERM_KEY_LEFT)},
      {"ctrl+right", CtrlKey(VTERM_KEY_RIGHT)},
      {"ctrl+j", Text("\x0a")},
      {"ctrl+end", CtrlKey(VTERM_KEY_END)},
      {"esc", Key(VTERM_KEY_ESCAPE)},
  };
  for (const auto& [what, press] : ending) {
    SCOPED_TRACE(what);
    session().PressKey(VTERM_KEY_INS);
    ASSERT_TRUE(session().WaitUntil(insert_shape));
    press(session());
    EXPECT_TRUE(session().WaitUntil(overtype_shape));
    // Lets the program settle before the next Insert: that key's sequence itself begins with the
    // Esc character and could be taken together with a lone Esc just sent.
    session().WaitUntilStill();
  }

  // Keys that keep it.
  session().PressKey(VTERM_KEY_INS);
  ASSERT_TRUE(session().WaitUntil(insert_shape));
  session().Type("123");
  session().PressKey(VTERM_KEY_BACKSPACE);
  session().PressKey(VTERM_KEY_DEL);
  session().PressKey(VTERM_KEY_TAB);
  session().PressKey(FunctionKey(1));
  session().PressKey(VTERM_KEY_UP);  // refused
  // Up is the only key so far that beeps, so this bell proves that the keys sent before it have
  // been handled. Checking the shape earlier could pass simply because they had not been read yet.
  ASSERT_TRUE(session().WaitUntil([&] { return session().bells() == 1; }));
  session().WaitUntilStill();
  EXPECT_TRUE(insert_shape());

  session().PressKey(VTERM_KEY_ESCAPE);
  // Without the pause the 5 could be read together with Esc as one key, and the entry would not be
  // erased.
  session().WaitUntilStill(milliseconds(150));
  session().Type("50");
  ASSERT_NO_FATAL_FAILURE(FinishChart());
  EXPECT_EQ(session().Row(0), LensLine(" 50"));
  EXPECT_TRUE(WaitForHiddenCursor());  // at the chart's sub-menu
  session().Type("r");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
  EXPECT_TRUE(WaitForHiddenCursor());
}

TEST_F(EntryTest, CtrlCWritesBreakAfterTheEntryAndEndsAfterAKeyWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  const std::string entry(30, '1');
  session().Type(entry);
  // The cursor is put on the first line on purpose: *Break* must still follow the last character
  // of the entry, after the seven ones on the second row.
  session().PressKey(VTERM_KEY_HOME);
  // The x is typed ahead of the pause and thrown away with it.
  session().Type("\x03x");
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow(entry.substr(0, 23));
  rows[kPromptRow + 1] = entry.substr(23) + "*Break*";
  rows[kPromptRow + 2] = "Hit any key to return to system";
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow + 2, 31, false)) << Picture(session().Rows());
  // The wait must run out. If the x were kept, it would answer the "Hit any key" line and the
  // program would end within this time.
  EXPECT_FALSE(session().WaitForExit(milliseconds(1500)).has_value());

  session().Type(" ");
  const auto status = session().WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST_F(EntryTest, MenuTakesItsKeysOnlyAndIsDrawnAgainAfterTheChart) {
  ASSERT_NO_FATAL_FAILURE(StartAtMenu(VTERM_KEY_UP));  // any key answers the notice screen
  // The cursor is hidden but still has a position: one blank after "Select:", column 28 + 7 + 1 =
  // 36.
  EXPECT_TRUE(WaitForPicture(MenuRows(), 17, 36, false)) << Picture(session().Rows());

  // Ctrl+C and Alt+D are keys like any other here: neither ends the program nor opens the chart.
  session().Type("\x03");
  session().Type("\x04");
  // Two literals, because the d would otherwise be read as a further digit of the hex escape.
  session().Type(
      "\x1b"
      "d");
  session().Type("\t");
  session().PressKey(VTERM_KEY_BACKSPACE);
  session().PressKey(VTERM_KEY_HOME);
  session().PressKey(VTERM_KEY_PAGEDOWN);
  session().PressKey(VTERM_KEY_INS);
  session().PressKey(FunctionKey(12));
  session().Type("5");
  // Nothing is expected to change, so there is no picture to wait for. The test waits until the
  // terminal is quiet and then compares once; a polling check could succeed before the keys were
  // read.
  session().WaitUntilStill(milliseconds(300));
  EXPECT_EQ(session().Rows(), MenuRows());
  EXPECT_FALSE(session().Cursor().visible);
  EXPECT_EQ(session().Cursor().row, 17);
  EXPECT_EQ(session().Cursor().column, 36);
  EXPECT_EQ(session().bells(), 0);
  // A wait of zero only asks whether the program has already ended.
  EXPECT_FALSE(session().WaitForExit(milliseconds(0)).has_value());

  session().Type("D");
  ASSERT_TRUE(session().WaitForText("Milimeters:"));
  session().Type("50\r1.8\r22\r120\r");
  ASSERT_TRUE(session().WaitForText("(R)eturn to main menu"));
  session().Type("R");
  EXPECT_TRUE(WaitForPicture(MenuRows(), 17, 36, false)) << Picture(session().Rows());

  // A second visit starts again with all four prompts, each empty.
  session().Type("d");
  ASSERT_TRUE(session().WaitForText("Milimeters:"));
  EXPECT_EQ(session().Row(kPromptRow), FocalPromptRow(""));
  session().Type("35\r");
  ASSERT_TRUE(session().WaitForText("Enter Maximum (widest) Aperture of Lens:"));
  // The whole row is compared: the second prompt takes the place of the first, and neither the 35
  // nor the longer prompt may leave characters behind.
  EXPECT_EQ(session().Row(kPromptRow),
            Indented(kPromptColumn, "Enter Maximum (widest) Aperture of Lens:"));
  session().Type("2\r16\r60\r");
  ASSERT_TRUE(session().WaitForText("(R)eturn to main menu"));
  EXPECT_EQ(session().Row(0), LensLine(" 35"));
  // The distance of 60 replaces the 120 of the first visit, which shows that the last prompt was
  // asked again and not answered from the earlier entry.
  EXPECT_EQ(session().Row(3).substr(0, 10), " 60 inches");
}

// Curses switches the terminal's numeric keypad to application mode, in which libvterm (like a
// VT100) sends ESC O p to ESC O y for the keypad digits: they still type digits.
TEST_F(EntryTest, KeypadDigitsAreTypedInApplicationKeypadMode) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  for (VTermKey key : {VTERM_KEY_KP_1, VTERM_KEY_KP_2, VTERM_KEY_KP_PERIOD, VTERM_KEY_KP_5}) {
    session().PressKey(key);
  }
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow("12.5");
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn + 4)) << Picture(session().Rows());
  EXPECT_EQ(session().bells(), 0);
  // The keypad's Enter has to end the entry like the main one, so FinishChart, which sends a
  // carriage return, is not used here.
  session().PressKey(VTERM_KEY_KP_ENTER);
  ASSERT_TRUE(session().WaitForText("Enter Maximum (widest) Aperture of Lens:"));
  session().Type("16\r16\r120\r");
  ASSERT_TRUE(session().WaitForText("(R)eturn to main menu"));
  EXPECT_EQ(session().Row(0), LensLine(" 12.5"));
}

// Every key of the keypad types its sign at a number prompt, without a beep: the signs as much
// as the digits.
TEST_F(EntryTest, EveryKeypadKeyTypesItsSignAtANumberPrompt) {
  ASSERT_NO_FATAL_FAILURE(StartAtFocalPrompt());
  for (VTermKey key :
       {VTERM_KEY_KP_0, VTERM_KEY_KP_1, VTERM_KEY_KP_2, VTERM_KEY_KP_3, VTERM_KEY_KP_4,
        VTERM_KEY_KP_5, VTERM_KEY_KP_6, VTERM_KEY_KP_7, VTERM_KEY_KP_8, VTERM_KEY_KP_9,
        VTERM_KEY_KP_PLUS, VTERM_KEY_KP_MINUS, VTERM_KEY_KP_MULT, VTERM_KEY_KP_DIVIDE,
        VTERM_KEY_KP_COMMA, VTERM_KEY_KP_PERIOD, VTERM_KEY_KP_EQUAL}) {
    session().PressKey(key);
  }
  // The 17 characters end at column 57 + 17 = 74, so the entry stays on one row. Together they
  // form no number, so Enter is not pressed and only the screen is checked.
  const std::string typed = "0123456789+-*/,.=";
  Rows rows(25);
  rows[kPromptRow] = FocalPromptRow(typed);
  EXPECT_TRUE(WaitForPicture(rows, kPromptRow, kEntryColumn + static_cast<int>(typed.size())))
      << Picture(session().Rows());
  EXPECT_EQ(session().bells(), 0);
}

}  // namespace
}  // namespace lumivant::e2e
