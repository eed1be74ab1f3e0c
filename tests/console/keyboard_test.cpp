/*
 * Drives the menu wait, the any-key wait and the number and text prompts with scripted keys, and
 * checks what each returns and leaves on the screen. A test queues its keys on the terminal before
 * the call that reads them, then inspects the screen rows, the cursor, the beeps and the keys left
 * over. Ctrl+C and Ctrl+Break are ordinary keys to the two waits, but at a prompt they end the
 * program through a ProgramExit exception.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/printer.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::ScreenRows;
using testing::ScriptedTerminal;
using testing::TrimmedRows;
using Rows = std::vector<std::string>;

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
// Control characters lie 64 below their letters: 'D' is 68 and '@' is 64, so Ctl('D') has code 4.
constexpr Key Ctl(char c) {
  return Key::Character(static_cast<std::uint8_t>(c - '@'));
}

class KeyboardTest : public ::testing::Test {
 protected:
  ScriptedTerminal terminal;
  MemoryPrinterPort port;
  // Declared last because members are built in declaration order and the context is made from the
  // other two.
  Context context{terminal, port};
};

TEST_F(KeyboardTest, ChooseKeyTakesLowerCaseAndIgnoresOtherKeysSilently) {
  // Nine keys are passed over before the d is taken, among them Ctrl+D and Alt+D, which must not
  // count as the letter. The r stays queued for the second call.
  for (const Key key :
       {Key::Character(kEnter), Key::Character(kEscape), Ctl('D'), Ext(ExtendedKey::Left),
        Ext(ExtendedKey::F1), Key::Extended(ExtendedKey::AltLetter, 'd'),
        Ext(ExtendedKey::CtrlBreak), Key::Character(kCtrlC), Key::Character('x'),
        Key::Character('d'), Key::Character('r')}) {
    terminal.Press(key);
  }
  EXPECT_EQ(ChooseKey(context, "DRGCQ"), 'D');
  EXPECT_EQ(terminal.keys_left(), 1u);
  EXPECT_EQ(terminal.beeps(), 0);
  // One shape is recorded per key read: nine ignored keys and the accepted d.
  EXPECT_EQ(terminal.cursor_shapes(), std::vector<CursorShape>(10, CursorShape::Hidden));
  EXPECT_EQ(TrimmedRows(context.screen), Rows(25, ""));
  EXPECT_EQ(ChooseKey(context, "DRGCQ"), 'R');
}

// A menu wait ends the printout before it (a print queue finishes its job); the printer message
// waits with WaitAnyKey in the middle of a printout and must not.
TEST_F(KeyboardTest, AMenuWaitEndsThePrintoutBeforeIt) {
  context.out.Print({{"A", EndLine}});
  // The space is for WaitAnyKey and the r for ChooseKey, so the printout count can be checked
  // between the two.
  terminal.Type(" r");
  WaitAnyKey(context);
  EXPECT_EQ(port.printouts(), 0);
  EXPECT_EQ(ChooseKey(context, "R"), 'R');
  EXPECT_EQ(port.printouts(), 1);
}

TEST_F(KeyboardTest, WaitAnyKeyTakesEveryKey) {
  const Key keys[] = {Ext(ExtendedKey::Up), Ext(ExtendedKey::F12), Ext(ExtendedKey::CtrlBreak),
                      Key::Character(kCtrlC), Key::Character('a')};
  for (const Key& key : keys) {
    SCOPED_TRACE(::testing::Message()
                 << "code " << int(key.code) << " extended " << int(key.extended));
    terminal.Press(key);
    // The z behind the key shows that a wait takes exactly one key. The second wait below removes
    // it, so each round starts with an empty queue.
    terminal.Type("z");
    WaitAnyKey(context);
    EXPECT_EQ(terminal.keys_left(), 1u);
    EXPECT_EQ(terminal.cursor_shapes().back(), CursorShape::Hidden);
    WaitAnyKey(context);  // the z
  }
  EXPECT_EQ(TrimmedRows(context.screen), Rows(25, ""));
}

TEST_F(KeyboardTest, PromptIsWrittenUnchangedAndTheEntryFollowsIt) {
  context.screen.PlaceCursor(10, 16);
  terminal.Type("12\r");
  EXPECT_EQ(PromptNumber(context, "Enter Focal Length of Lens in Milimeters: "), 12.0f);
  EXPECT_EQ(TrimmedRows(context.screen, 9, 11),
            (Rows{"", "               Enter Focal Length of Lens in Milimeters: 12", ""}));
  EXPECT_EQ(context.screen.row(), 11);
  EXPECT_EQ(context.screen.column(), 1);
}

TEST_F(KeyboardTest, CursorShapeShowsInsertModeAndRefusedKeysBeep) {
  terminal.Type("1");
  terminal.Press(Ext(ExtendedKey::Insert));
  terminal.Type("2");
  terminal.Press(Ext(ExtendedKey::Up));
  terminal.Type("\r");
  EXPECT_EQ(PromptNumber(context, "N: "), 12.0f);
  using enum CursorShape;
  // One shape is recorded per key read. Insert itself is still read under Underline; the 2, the
  // refused Up and Enter follow under HalfBlock.
  EXPECT_EQ(terminal.cursor_shapes(),
            (std::vector<CursorShape>{Underline, Underline, HalfBlock, HalfBlock, HalfBlock}));
  EXPECT_EQ(terminal.beeps(), 1);
}

TEST_F(KeyboardTest, LongPromptRunsOnToTheNextLine) {
  context.screen.PlaceCursor(1, 70);
  terminal.Type("100\r");
  EXPECT_EQ(PromptNumber(context, "Enter a film speed (A.S.A.): "), 100.0f);
  // Columns 70 to 80 hold the first 11 characters, "Enter a fil"; the rest goes on at column 1 of
  // row 2, without regard to word ends.
  EXPECT_EQ(TrimmedRows(context.screen, 1, 3),
            (Rows{std::string(69, ' ') + "Enter a fil", "m speed (A.S.A.): 100", ""}));
}

TEST_F(KeyboardTest, RefusedEntriesAreAnsweredAndAskedAgain) {
  const std::string prompt = "Enter a guide number for your flash: ";
  struct RefusalCase {
    const char* entry;
    Rows rows;  // from the prompt's row on
  };
  const RefusalCase cases[] = {
      {"12abc", {"         " + prompt + "12abc", "", "Redo from start", prompt + "5", ""}},
      {"1,5", {"         " + prompt + "1,5", "", "Redo from start", prompt + "5", ""}},
      {"1E39",
       {"         " + prompt + "1E39", "", "Overflow", "Redo from start", prompt + "5", ""}},
      {"7.5%",
       {"         " + prompt + "7.5%", "", "Type mismatch", "Redo from start", prompt + "5", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    context.screen.Clear();
    context.screen.PlaceCursor(10, 10);
    // The second entry, 5, is accepted and lets the call return. The refused one stays on the
    // screen, and the new prompt starts at column 1 rather than column 10.
    terminal.Type(std::string(c.entry) + "\r5\r");
    EXPECT_EQ(PromptNumber(context, prompt), 5.0f);
    EXPECT_EQ(TrimmedRows(context.screen, 10, 9 + static_cast<int>(c.rows.size())), c.rows);
    // The cursor ends on the last expected row: five rows from row 10 give row 14, and the six of
    // the overflow case give row 15.
    EXPECT_EQ(context.screen.row(), 9 + static_cast<int>(c.rows.size()));
    EXPECT_EQ(context.screen.column(), 1);
  }
}

TEST_F(KeyboardTest, TextPromptAsksAgainForAnUnquotedComma) {
  context.screen.PlaceCursor(10, 10);
  terminal.Type("main flash, left side\r\"main flash, left side\"\r");
  // The quotes let the comma through and are not part of the result, though they stay visible in
  // the echoed entry.
  EXPECT_EQ(PromptText(context, "Enter a verbal description of your flash: "),
            "main flash, left side");
  EXPECT_EQ(TrimmedRows(context.screen, 11, 13),
            (Rows{"", "Redo from start",
                  "Enter a verbal description of your flash: \"main flash, left side\""}));
}

TEST_F(KeyboardTest, EntryKeepsTo255CharactersOverFourLines) {
  // The 256th x is refused with a beep. The prompt takes 3 columns of the first row, so the kept
  // characters lie as 77 + 80 + 80 + 18 = 255.
  terminal.Type(std::string(256, 'x') + "\r");
  EXPECT_EQ(PromptText(context, "T: "), std::string(255, 'x'));
  EXPECT_EQ(terminal.beeps(), 1);
  EXPECT_EQ(TrimmedRows(context.screen, 1, 6),
            (Rows{"T: " + std::string(77, 'x'), std::string(80, 'x'), std::string(80, 'x'),
                  std::string(18, 'x'), "", ""}));
  EXPECT_EQ(context.screen.row(), 5);
}

TEST_F(KeyboardTest, LineEndFollowsTheLineTheCursorStoodOn) {
  // Enter with the cursor on the first of two lines: the output goes on below that line.
  terminal.Type(std::string(100, 'x'));
  // The entry covers rows 1 and 2. Home puts the cursor back on row 1, so Enter leads to row 2,
  // although the end of the text is there.
  terminal.Press(Ext(ExtendedKey::Home));
  terminal.Type("\r");
  EXPECT_EQ(PromptText(context, "T: "), std::string(100, 'x'));
  EXPECT_EQ(context.screen.row(), 2);
  EXPECT_EQ(context.screen.column(), 1);

  // An entry that ends in the last column gives one line end, not an empty line.
  context.screen.Clear();
  // The prompt fills columns 71 to 77 and abc fills 78 to 80, exactly up to the edge.
  context.screen.PlaceCursor(3, 71);
  terminal.Type("abc\r");
  EXPECT_EQ(PromptText(context, "Entry: "), "abc");
  EXPECT_EQ(context.screen.row(), 4);
  EXPECT_EQ(context.screen.column(), 1);
}

TEST_F(KeyboardTest, BreakEndsTheProgramAfterAKey) {
  for (const Key key : {Key::Character(kCtrlC), Ext(ExtendedKey::CtrlBreak)}) {
    SCOPED_TRACE(int(key.extended));
    // These hide the fixture's members, so the pauses, discards and shapes are counted afresh for
    // each break key.
    ScriptedTerminal terminal;
    Context context{terminal, port};
    // On row 23, so that the last line end scrolls the screen shown at the end.
    context.screen.PlaceCursor(23, 10);
    terminal.Type("12345");
    // The cursor is on the 1 when the break comes, yet "*Break*" must follow the whole entry
    // instead of overwriting it.
    terminal.Press(Ext(ExtendedKey::Home));
    terminal.Press(key);
    terminal.Type("zz");  // typed ahead, thrown away
    // Becomes available only after the discard, so it is the key that ends the final wait; the zz
    // must not.
    terminal.TypeAfterDiscard("q");
    try {
      PromptNumber(context, "Enter: ");
      ADD_FAILURE() << "the prompt returned";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
    }
    // The prompt was on row 23 and the second message on row 24. The closing line end scrolls both
    // up by one and leaves the cursor on row 24.
    EXPECT_EQ(TrimmedRows(context.screen, 22, 24),
              (Rows{"         Enter: 12345*Break*", "Hit any key to return to system", ""}));
    EXPECT_EQ(context.screen.row(), 24);
    EXPECT_EQ(context.screen.column(), 1);
    // Must be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(terminal.pauses().size(), 1u);
    EXPECT_GT(terminal.pauses()[0].count(), 0);
    EXPECT_EQ(terminal.discards(), 1);
    EXPECT_EQ(terminal.keys_left(), 0u);
    EXPECT_EQ(terminal.cursor_shapes().back(), CursorShape::Hidden);
    // The display must have been refreshed after that last scroll, not just the screen in memory.
    EXPECT_EQ(ScreenRows(terminal.last_shown()), ScreenRows(context.screen));
  }
}

// The pause after "*Break*" is there for the user to read it: the message is on the display
// all through it, not only once the last key is awaited.
TEST_F(KeyboardTest, BreakIsShownBeforeThePause) {
  // Copies the rows last shown at the moment the pause begins, then passes the call on so that the
  // base class still handles it.
  struct PauseWatcher : ScriptedTerminal {
    void Pause(std::chrono::milliseconds duration) override {
      shown_at_pause = TrimmedRows(last_shown(), 10, 11);
      ScriptedTerminal::Pause(duration);
    }
    Rows shown_at_pause;
  };
  PauseWatcher watcher;
  Context watched{watcher, port};
  watched.screen.PlaceCursor(10, 1);
  // The \x03 is Ctrl+C, typed as a character. From row 10 nothing scrolls, so the messages stay on
  // rows 10 and 11, which the watcher copies.
  watcher.Type("12\x03");
  watcher.TypeAfterDiscard("q");
  EXPECT_THROW(PromptNumber(watched, "Enter: "), ProgramExit);
  EXPECT_EQ(watcher.shown_at_pause, (Rows{"Enter: 12*Break*", "Hit any key to return to system"}));
}

}  // namespace
}  // namespace lumivant
