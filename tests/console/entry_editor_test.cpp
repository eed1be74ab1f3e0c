#include "console/entry_editor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace lumivant {
namespace {

constexpr Key Ext(ExtendedKey key) {
  return Key::Extended(key);
}
constexpr Key Ctl(char c) {
  return Key::Character(static_cast<std::uint8_t>(c - '@'));
}

constexpr Key kLeft = Ext(ExtendedKey::Left);
constexpr Key kRight = Ext(ExtendedKey::Right);
constexpr Key kHome = Ext(ExtendedKey::Home);
constexpr Key kEnd = Ext(ExtendedKey::End);
constexpr Key kInsert = Ext(ExtendedKey::Insert);
constexpr Key kDelete = Ext(ExtendedKey::Delete);
constexpr Key kCtrlLeft = Ext(ExtendedKey::CtrlLeft);
constexpr Key kCtrlRight = Ext(ExtendedKey::CtrlRight);
constexpr Key kCtrlEnd = Ext(ExtendedKey::CtrlEnd);
constexpr Key kEsc = Key::Character(kEscape);
constexpr Key kBack = Key::Character(kBackspace);
constexpr Key kTabKey = Key::Character(kTab);

// A key script: texts are typed character by character, keys are pressed.
std::vector<Key> Keys(std::initializer_list<std::variant<std::string, Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) {
    if (const auto* text = std::get_if<std::string>(&part)) {
      for (char c : *text) keys.push_back(Key::Character(static_cast<std::uint8_t>(c)));
    } else {
      keys.push_back(std::get<Key>(part));
    }
  }
  return keys;
}

struct Edited {
  EntryState state;
  int beeps = 0;
};

// Feeds keys to an entry as a prompt would; none of them may end the entry.
Edited Edit(const std::vector<Key>& keys, EntryState start = {}) {
  Edited run{std::move(start)};
  for (const Key& key : keys) {
    EditResult result = EditEntry(run.state, key);
    EXPECT_TRUE(result.outcome == EditOutcome::Continue || result.outcome == EditOutcome::Beep);
    if (result.outcome == EditOutcome::Beep) ++run.beeps;
    run.state = result.state;
  }
  return run;
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  int cursor;
  bool insert_mode = false;
  int beeps = 0;
};

TEST(EntryEditorTest, EditingKeys) {
  const EditCase cases[] = {
      {"typing appends", Keys({"12.5"}), "12.5", 4},
      {"overtype replaces", Keys({"abcd", kHome, "XY"}), "XYcd", 2},
      {"insert inserts", Keys({"abcd", kHome, kInsert, "XY"}), "XYabcd", 2, true},
      {"Ctrl+R toggles insert", Keys({"abcd", kHome, Ctl('R'), "X"}), "Xabcd", 1, true},
      {"Insert twice is overtype", Keys({"ab", kHome, kInsert, kInsert, "X"}), "Xb", 1},
      {"Backspace deletes before", Keys({"abc", kLeft, kBack}), "ac", 1},
      {"Backspace at 0 deletes under", Keys({"abc", kHome, kBack}), "bc", 0},
      {"Backspace on empty", Keys({kBack}), "", 0},
      {"Delete under cursor", Keys({"abc", kHome, kDelete}), "bc", 0},
      {"Delete at end", Keys({"abc", kDelete}), "abc", 3},
      {"Esc erases", Keys({"abc", kLeft, kEsc}), "", 0},
      {"Ctrl+U erases", Keys({"abc", Ctl('U')}), "", 0},
      {"Left at 0", Keys({"ab", kHome, kLeft}), "ab", 0},
      {"Ctrl+] is Left", Keys({"abc", Ctl(']'), Ctl(']')}), "abc", 1},
      {"Right inside", Keys({"ab", kHome, kRight}), "ab", 1},
      {"Right at end adds a blank", Keys({"ab", kRight, kRight}), "ab  ", 4},
      {"Ctrl+\\ is Right", Keys({"ab", Ctl('\\')}), "ab ", 3},
      {"Ctrl+K is Home", Keys({"abc", Ctl('K')}), "abc", 0},
      {"Ctrl+N is End", Keys({"abc", kHome, Ctl('N')}), "abc", 3},
      {"End", Keys({"abc", kHome, kEnd}), "abc", 3},
      {"Ctrl+End erases to end", Keys({"abcdef", kHome, kRight, kRight, kCtrlEnd}), "ab", 2},
      {"Ctrl+E erases to end", Keys({"abcdef", kLeft, Ctl('E')}), "abcde", 5},
      {"Tab from 0", Keys({kTabKey}), "        ", 8},
      {"Tab to next multiple of 8", Keys({"abc", kTabKey, "x"}), "abc     x", 9},
      {"Tab from a multiple of 8", Keys({"abcdefgh", kTabKey}), "abcdefgh        ", 16},
      {"Tab overtypes", Keys({"abcdefghij", kHome, kRight, kTabKey}), "a       ij", 8},
      {"Tab inserts", Keys({"abc", kHome, kInsert, kTabKey}), "        abc", 8, true},
      {"Ctrl+J and Ctrl+T do nothing", Keys({"ab", kLeft, Ctl('J'), Ctl('T')}), "ab", 1},
      {"F keys do nothing", Keys({"ab", Ext(ExtendedKey::F1), Ext(ExtendedKey::F12)}), "ab", 2},
      {"codes from the keypad", Keys({"\x80\xfe\xff"}), "\x80\xfe\xff", 3},
      {"control codes typed",
       Keys({Ctl('A'), Ctl('D'), Ctl('O'), Ctl('P'), Ctl('Q'), Ctl('S'), Ctl('V'), Ctl('W'),
             Ctl('X'), Ctl('Y'), Ctl('Z')}),
       "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a", 11},
      {"a refused key changes nothing", Keys({"ab", kLeft, Ext(ExtendedKey::Up), "X"}), "aX", 2,
       false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Edited run = Edit(c.keys);
    EXPECT_EQ(run.state.text, c.text);
    EXPECT_EQ(run.state.cursor, c.cursor);
    EXPECT_EQ(run.state.insert_mode, c.insert_mode);
    EXPECT_EQ(run.beeps, c.beeps);
  }
}

TEST(EntryEditorTest, WordMoves) {
  struct WordCase {
    const char* text;
    int from;
    Key key;
    int to;
  };
  const WordCase cases[] = {
      {"one two  three", 14, kCtrlLeft, 9},
      {"one two  three", 9, kCtrlLeft, 4},
      {"one two  three", 11, kCtrlLeft, 9},  // from inside a word: its start
      {"one two  three", 4, Ctl('B'), 0},
      {"  ab", 2, kCtrlLeft, 0},  // no word before: the start of the entry
      {"f/2.8 x", 6, kCtrlLeft, 4},
      {"f/2.8 x", 4, kCtrlLeft, 2},
      {"one two  three", 0, kCtrlRight, 4},
      {"one two  three", 1, kCtrlRight, 4},
      {"one two  three", 4, Ctl('F'), 9},
      {"one two  three", 9, kCtrlRight, 14},  // no word after: the end
      {"ab, ", 2, kCtrlRight, 4},
      {"caf\xe9 x", 0, kCtrlRight, 5},  // only ASCII letters and digits make words
      {"Az09_z", 0, kCtrlRight, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
    const EditResult result = EditEntry(EntryState{c.text, c.from, false}, c.key);
    EXPECT_EQ(result.state, (EntryState{c.text, c.to, false}));
    EXPECT_EQ(result.outcome, EditOutcome::Continue);
  }
}

TEST(EntryEditorTest, MovingAndEndingKeysSwitchInsertOff) {
  const Key ending_insert[] = {kLeft,
                               Ctl(']'),
                               kRight,
                               Ctl('\\'),
                               kHome,
                               Ctl('K'),
                               kEnd,
                               Ctl('N'),
                               kCtrlLeft,
                               Ctl('B'),
                               kCtrlRight,
                               Ctl('F'),
                               kCtrlEnd,
                               Ctl('E'),
                               kEsc,
                               Ctl('U'),
                               Ctl('J'),
                               Ctl('T'),
                               Key::Character(kEnter),
                               Key::Character(kCtrlC),
                               Ext(ExtendedKey::CtrlBreak)};
  for (const Key& key : ending_insert) {
    SCOPED_TRACE(testing::Message()
                 << "code " << int(key.code) << " extended " << int(key.extended));
    EXPECT_FALSE(EditEntry(EntryState{"abc", 1, true}, key).state.insert_mode);
  }
  const Key keeping_insert[] = {
      Key::Character('x'),    kBack,   kDelete, kTabKey, Ext(ExtendedKey::F5),
      Ext(ExtendedKey::Down), Ctl('G')};
  for (const Key& key : keeping_insert) {
    SCOPED_TRACE(testing::Message()
                 << "code " << int(key.code) << " extended " << int(key.extended));
    EXPECT_TRUE(EditEntry(EntryState{"abc", 1, true}, key).state.insert_mode);
  }
}

TEST(EntryEditorTest, RefusedKeysBeepAndChangeNothing) {
  const Key refused[] = {Ext(ExtendedKey::Up),
                         Ext(ExtendedKey::Down),
                         Ext(ExtendedKey::PageUp),
                         Ext(ExtendedKey::PageDown),
                         Ext(ExtendedKey::ShiftTab),
                         Ext(ExtendedKey::CtrlHome),
                         Key::Extended(ExtendedKey::AltLetter, 'a'),
                         Ext(ExtendedKey::Other),
                         Ctl('G'),
                         Ctl('L'),
                         Key::Character(0),
                         Ctl('^'),
                         Ctl('_')};
  const EntryState before{"abc", 1, true};
  for (const Key& key : refused) {
    SCOPED_TRACE(testing::Message()
                 << "code " << int(key.code) << " extended " << int(key.extended));
    const EditResult result = EditEntry(before, key);
    EXPECT_EQ(result.outcome, EditOutcome::Beep);
    EXPECT_EQ(result.state, before);
  }
}

TEST(EntryEditorTest, EnterAndBreakEndTheEntry) {
  const EntryState before{"abc", 1, true};
  EXPECT_EQ(EditEntry(before, Key::Character(kEnter)).outcome, EditOutcome::Entered);
  EXPECT_EQ(EditEntry(before, Key::Character(kEnter)).state, (EntryState{"abc", 1, false}));
  EXPECT_EQ(EditEntry(before, Key::Character(kCtrlC)).outcome, EditOutcome::Break);
  EXPECT_EQ(EditEntry(before, Ext(ExtendedKey::CtrlBreak)).outcome, EditOutcome::Break);
  // Ctrl+M is the Enter code; Alt+C is not Ctrl+C.
  EXPECT_EQ(EditEntry(before, Ctl('M')).outcome, EditOutcome::Entered);
  EXPECT_EQ(EditEntry(before, Key::Extended(ExtendedKey::AltLetter, kCtrlC)).outcome,
            EditOutcome::Beep);
}

TEST(EntryEditorTest, EntryStopsAt255Characters) {
  const std::string full(kMaxEntryLength, 'x');
  const EntryState at_end{full, kMaxEntryLength, false};
  const EditCase cases[] = {
      {"a 256th character", Keys({"y"}), full, 255, false, 1},
      {"Right at the end", Keys({kRight}), full, 255, false, 1},
      {"insert mode", Keys({kHome, kInsert, "y"}), full, 0, true, 1},
      {"overtype still replaces", Keys({kHome, "y"}), "y" + full.substr(1), 1},
      {"after deleting one", Keys({kBack, "yz"}), full.substr(1) + "y", 255, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Edited run = Edit(c.keys, at_end);
    EXPECT_EQ(run.state, (EntryState{c.text, c.cursor, c.insert_mode}));
    EXPECT_EQ(run.beeps, c.beeps);
  }
}

TEST(EntryEditorTest, TabTypesTheBlanksThatFitThenBeeps) {
  // From 250, a Tab would type 6 blanks; 5 fit.
  const EditResult result =
      EditEntry(EntryState{std::string(250, 'x'), 250, false}, Key::Character(kTab));
  EXPECT_EQ(result.outcome, EditOutcome::Beep);
  EXPECT_EQ(result.state, (EntryState{std::string(250, 'x') + "     ", 255, false}));
}

}  // namespace
}  // namespace lumivant
