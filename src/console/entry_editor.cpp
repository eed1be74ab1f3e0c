/*
 * Turns one key at a time into a new state of the entry being typed. EditEntry looks up the key's
 * Binding, first by its extended key and otherwise by its character code, switches insert mode off
 * where the binding says so, and then carries out the action on its own copy of the state. Typing,
 * Tab and moving right past the end share TypeCharacter, which enforces the length limit. The
 * cursor must come in between 0 and the length, and it leaves in that range.
 */
#include "console/entry_editor.h"

#include <cstdint>
#include <utility>

namespace lumivant {

namespace {

enum class Action {
  Type,  // the key's code is a character of the entry
  Enter,
  DeleteBefore,  // Backspace
  DeleteUnder,   // Delete
  EraseAll,
  Left,
  Right,
  Home,
  End,
  WordLeft,
  WordRight,
  EraseToEnd,
  Tab,
  ToggleInsert,
  Break,
  Nothing,
  Refuse,
};

// What a key does, and whether it switches insert mode off before acting: the cursor-moving
// and entry-ending keys do, so that insert mode lasts only while the user keeps typing.
struct Binding {
  Action action;
  bool ends_insert = false;
};

// The control code is the letter's distance from '@': Ctrl('A') is 65 - 64 = 1, Ctrl(']') is 93 -
// 64 = 29.
constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>(letter - '@');
}

// Codes from 32 up, including 127 and those above it, are typed as they are; below 32 each code
// needs a case or it is refused.
Binding BindingOfCharacter(std::uint8_t code) {
  if (code >= ' ') return {Action::Type};
  switch (code) {
    case kEnter:  // also Ctrl+M
      return {Action::Enter, true};
    case kEscape:  // also Ctrl+[
    case Ctrl('U'):
      return {Action::EraseAll, true};
    case kBackspace:  // also Ctrl+H
      return {Action::DeleteBefore};
    case Ctrl(']'):
      return {Action::Left, true};
    case Ctrl('\\'):
      return {Action::Right, true};
    case Ctrl('K'):
      return {Action::Home, true};
    case Ctrl('N'):
      return {Action::End, true};
    case Ctrl('B'):
      return {Action::WordLeft, true};
    case Ctrl('F'):
      return {Action::WordRight, true};
    case Ctrl('E'):
      return {Action::EraseToEnd, true};
    case kTab:  // also Ctrl+I
      return {Action::Tab};
    case Ctrl('R'):
      return {Action::ToggleInsert};
    case kCtrlC:
      return {Action::Break, true};
    case Ctrl('J'):
    case Ctrl('T'):
      // Unlike the function keys, which also do nothing, these two still end insert mode.
      return {Action::Nothing, true};
    // These control codes are typed into the entry and shown as their screen symbols.
    case Ctrl('A'):
    case Ctrl('D'):
    case Ctrl('O'):
    case Ctrl('P'):
    case Ctrl('Q'):
    case Ctrl('S'):
    case Ctrl('V'):
    case Ctrl('W'):
    case Ctrl('X'):
    case Ctrl('Y'):
    case Ctrl('Z'):
      return {Action::Type};
    default:
      return {Action::Refuse};
  }
}

// key.code counts only when there is no extended key. A key that is to do something new needs its
// case here or in BindingOfCharacter.
Binding BindingOf(Key key) {
  switch (key.extended) {
    case ExtendedKey::None:
      return BindingOfCharacter(key.code);
    case ExtendedKey::Left:
      return {Action::Left, true};
    case ExtendedKey::Right:
      return {Action::Right, true};
    case ExtendedKey::Home:
      return {Action::Home, true};
    case ExtendedKey::End:
      return {Action::End, true};
    case ExtendedKey::CtrlLeft:
      return {Action::WordLeft, true};
    case ExtendedKey::CtrlRight:
      return {Action::WordRight, true};
    case ExtendedKey::CtrlEnd:
      return {Action::EraseToEnd, true};
    case ExtendedKey::Insert:
      return {Action::ToggleInsert};
    case ExtendedKey::Delete:
      return {Action::DeleteUnder};
    case ExtendedKey::CtrlBreak:
      return {Action::Break, true};
    case ExtendedKey::F1:
    case ExtendedKey::F2:
    case ExtendedKey::F3:
    case ExtendedKey::F4:
    case ExtendedKey::F5:
    case ExtendedKey::F6:
    case ExtendedKey::F7:
    case ExtendedKey::F8:
    case ExtendedKey::F9:
    case ExtendedKey::F10:
    case ExtendedKey::F11:
    case ExtendedKey::F12:
      return {Action::Nothing};
    case ExtendedKey::Up:
    case ExtendedKey::Down:
    case ExtendedKey::PageUp:
    case ExtendedKey::PageDown:
    case ExtendedKey::ShiftTab:
    case ExtendedKey::CtrlHome:
    case ExtendedKey::AltLetter:
    case ExtendedKey::Other:
      return {Action::Refuse};
  }
  return {Action::Refuse};
}

// ASCII letters and digits only: a point or an accented letter separates words, so "2.8" is two
// words to the word keys.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int Length(const EntryState& state) {
  return static_cast<int>(state.text.size());
}

// One character typed in the current mode; false when the entry would grow too long.
bool TypeCharacter(EntryState& state, char c) {
  // At the end of the entry typing appends even with insert mode off, so the limit applies there
  // too. Inside a full entry, overwriting still works because the length stays the same.
  const bool grows = state.insert_mode || state.cursor == Length(state);
  if (grows && Length(state) >= kMaxEntryLength) return false;
  if (grows) {
    state.text.insert(state.text.begin() + state.cursor, c);
  } else {
    state.text[state.cursor] = c;
  }
  ++state.cursor;
  return true;
}

// Skips separators to the left, then the word before them. In "f/16 30" the cursor goes from 7 to
// 5, then to 2, the start of "16".
int StartOfPreviousWord(const std::string& text, int cursor) {
  int i = cursor;
  while (i > 0 && !IsWordCharacter(text[i - 1])) --i;
  while (i > 0 && IsWordCharacter(text[i - 1])) --i;
  return i;
}

// Leaves the current word, then skips the separators after it. In "f/16 30" the cursor goes from 2
// to 5, and from 5 to 7, the end, as no word follows.
int StartOfNextWord(const std::string& text, int cursor) {
  const int length = static_cast<int>(text.size());
  int i = cursor;
  while (i < length && IsWordCharacter(text[i])) ++i;
  while (i < length && !IsWordCharacter(text[i])) ++i;
  return i;
}

}  // namespace

EditResult EditEntry(EntryState state, Key key) {
  const Binding binding = BindingOf(key);
  // Done before the action, so it holds even where the key changes nothing else, such as Left at
  // position 0.
  if (binding.ends_insert) state.insert_mode = false;

  EditOutcome outcome = EditOutcome::Continue;
  auto refuse_unless = [&outcome](bool taken) {
    if (!taken) outcome = EditOutcome::Beep;
  };
  switch (binding.action) {
    case Action::Type:
      // Codes above 127 may become negative as char, but keep their 8 bits; EntryDisplay casts
      // them back to std::uint8_t.
      refuse_unless(TypeCharacter(state, static_cast<char>(key.code)));
      break;
    case Action::Enter:
      outcome = EditOutcome::Entered;
      break;
    case Action::DeleteBefore:
      if (state.cursor > 0) {
        --state.cursor;
        state.text.erase(state.cursor, 1);
      } else if (!state.text.empty()) {
        // With the cursor at 0 there is nothing before it, so the first character goes instead and
        // the cursor stays. Only an empty entry is left unchanged, without a beep.
        state.text.erase(0, 1);
      }
      break;
    case Action::DeleteUnder:
      if (state.cursor < Length(state)) state.text.erase(state.cursor, 1);
      break;
    case Action::EraseAll:
      state.text.clear();
      state.cursor = 0;
      break;
    case Action::Left:
      if (state.cursor > 0) --state.cursor;
      break;
    case Action::Right:
      if (state.cursor < Length(state)) {
        ++state.cursor;
      } else {
        // Moving right past the last character lengthens the entry by a blank; at kMaxEntryLength
        // the key is refused with a beep.
        refuse_unless(TypeCharacter(state, ' '));
      }
      break;
    case Action::Home:
      state.cursor = 0;
      break;
    case Action::End:
      state.cursor = Length(state);
      break;
    case Action::WordLeft:
      state.cursor = StartOfPreviousWord(state.text, state.cursor);
      break;
    case Action::WordRight:
      state.cursor = StartOfNextWord(state.text, state.cursor);
      break;
    case Action::EraseToEnd:
      // The cursor is never beyond the length, so this can only shorten the text.
      state.text.resize(state.cursor);
      break;
    case Action::Tab:
      // The blanks that fit are typed; the first one that does not is refused.
      for (int blanks = 8 - state.cursor % 8; blanks > 0; --blanks) {
        // Tab stops lie every 8 positions from the start of the entry, not of the screen row: from
        // 3 it types 5 blanks, from 8 it types 8. With insert mode off the blanks overwrite what
        // they pass. At the end of an entry of 253, two of the 3 blanks fit and stay, and the
        // third gives the beep.
        if (!TypeCharacter(state, ' ')) {
          outcome = EditOutcome::Beep;
          break;
        }
      }
      break;
    case Action::ToggleInsert:
      state.insert_mode = !state.insert_mode;
      break;
    case Action::Break:
      outcome = EditOutcome::Break;
      break;
    case Action::Nothing:
      break;
    case Action::Refuse:
      outcome = EditOutcome::Beep;
      break;
  }
  return {std::move(state), outcome};
}

}  // namespace lumivant
