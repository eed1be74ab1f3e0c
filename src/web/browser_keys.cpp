#include "web/browser_keys.h"

#include "console/entry_editor.h"

namespace lumivant {

namespace {

// Whether the entry editor gives `key` a function: a key it refuses, or one that leaves an entry
// as it was, is the browser's. An entry in insert mode with the cursor inside it shows every
// change a key can make.
bool EditorUses(Key key) {
  const EntryState probe{"ab", 1, true};
  const EditResult result = EditEntry(probe, key);
  if (result.outcome == EditOutcome::Beep) return false;
  return result.outcome != EditOutcome::Continue || result.state != probe;
}

}  // namespace

std::vector<std::pair<std::string, Key>> BrowserKeyNames() {
  // clang-format off
  std::vector<std::pair<std::string, Key>> names = {
      {"Enter",              Key::Character(kEnter)},
      {"Backspace",          Key::Character(kBackspace)},
      {"Tab",                Key::Character(kTab)},
      {"Escape",             Key::Character(kEscape)},
      {"Shift+Tab",          Key::Extended(ExtendedKey::ShiftTab)},
      {"ArrowUp",            Key::Extended(ExtendedKey::Up)},
      {"ArrowDown",          Key::Extended(ExtendedKey::Down)},
      {"ArrowLeft",          Key::Extended(ExtendedKey::Left)},
      {"ArrowRight",         Key::Extended(ExtendedKey::Right)},
      {"Home",               Key::Extended(ExtendedKey::Home)},
      {"End",                Key::Extended(ExtendedKey::End)},
      {"Insert",             Key::Extended(ExtendedKey::Insert)},
      {"Delete",             Key::Extended(ExtendedKey::Delete)},
      {"PageUp",             Key::Extended(ExtendedKey::PageUp)},
      {"PageDown",           Key::Extended(ExtendedKey::PageDown)},
      {"Control+ArrowLeft",  Key::Extended(ExtendedKey::CtrlLeft)},
      {"Control+ArrowRight", Key::Extended(ExtendedKey::CtrlRight)},
      {"Control+Home",       Key::Extended(ExtendedKey::CtrlHome)},
      {"Control+End",        Key::Extended(ExtendedKey::CtrlEnd)},
      // Ctrl+Break: browsers name it after the key's other legend, or its function.
      {"Control+Pause",      Key::Extended(ExtendedKey::CtrlBreak)},
      {"Control+Cancel",     Key::Extended(ExtendedKey::CtrlBreak)},
      // The control codes past the letters, as a terminal sends them.
      {"Control+[",          Key::Character(27)},
      {"Control+\\",         Key::Character(28)},
      {"Control+]",          Key::Character(29)},
      {"Control+^",          Key::Character(30)},
      {"Control+_",          Key::Character(31)},
  };
  // clang-format on
  // As on a terminal, Ctrl with a letter is that letter's control code (Ctrl+C is 3), and Alt
  // with a letter is the letter's extended key, where the program has a use for them. The
  // function keys and the chords it has none for (Ctrl+G, Ctrl+L, Alt with a letter) stay the
  // browser's; a menu and a "press any key" screen take the program's keys all the same.
  for (int number = 1; number <= 12; ++number) {
    const Key key =
        Key::Extended(static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + number - 1));
    if (EditorUses(key)) names.emplace_back("F" + std::to_string(number), key);
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const auto upper = static_cast<std::uint8_t>(letter - 'a' + 'A');
    const Key control = Key::Character(static_cast<std::uint8_t>(letter - 'a' + 1));
    const Key alt = Key::Extended(ExtendedKey::AltLetter, upper);
    if (EditorUses(control)) names.emplace_back(std::string("Control+") + letter, control);
    if (EditorUses(alt)) names.emplace_back(std::string("Alt+") + letter, alt);
  }
  return names;
}

}  // namespace lumivant
