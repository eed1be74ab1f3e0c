#include "web/browser_keys.h"

namespace lumivant {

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
  for (int number = 1; number <= 12; ++number) {
    names.emplace_back(
        "F" + std::to_string(number),
        Key::Extended(static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + number - 1)));
  }
  // As on a terminal, Ctrl with a letter is that letter's control code (Ctrl+C is 3), and Alt
  // with a letter is the letter's extended key.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const auto upper = static_cast<std::uint8_t>(letter - 'a' + 'A');
    names.emplace_back(std::string("Control+") + letter,
                       Key::Character(static_cast<std::uint8_t>(letter - 'a' + 1)));
    names.emplace_back(std::string("Alt+") + letter, Key::Extended(ExtendedKey::AltLetter, upper));
  }
  return names;
}

}  // namespace lumivant
