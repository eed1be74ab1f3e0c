#pragma once

#include <cstdint>

namespace lumivant {

// The keys that deliver no character. Each has its own identity so that the entry editor can
// tell them apart; ChooseKey and WaitAnyKey see all of them as the character code 0.
enum class ExtendedKey : std::uint8_t {
  None,  // an ordinary key: the code is its character
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  ShiftTab,
  AltLetter,  // the letter is in the code
  CtrlBreak,
  Other,  // any other extended key
};

// What one key press delivers: a character code 0-255, or an extended key.
struct Key {
  std::uint8_t code = 0;
  ExtendedKey extended = ExtendedKey::None;

  static constexpr Key Character(std::uint8_t code) { return Key{code, ExtendedKey::None}; }
  static constexpr Key Extended(ExtendedKey key, std::uint8_t letter = 0) {
    return Key{letter, key};
  }

  constexpr bool is_extended() const { return extended != ExtendedKey::None; }
  // The character ChooseKey and WaitAnyKey see: the code, or 0 for an extended key.
  constexpr std::uint8_t character() const { return is_extended() ? 0 : code; }

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Named control codes the program reacts to.
inline constexpr std::uint8_t kCtrlC = 3;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;

}  // namespace lumivant
