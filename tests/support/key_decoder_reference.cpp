#include "support/key_decoder_reference.h"

#include <curses.h>

#include "console/code_page.h"

namespace lumivant::testing {
namespace {

constexpr char32_t kEscapeCharacter = 27;
constexpr char32_t kDeleteCharacter = 127;

constexpr DecodedInput KeyOf(Key key) {
  return DecodedInput{DecodedInput::Kind::Key, key};
}
constexpr DecodedInput Extended(ExtendedKey key) {
  return KeyOf(Key::Extended(key));
}
constexpr DecodedInput Character(std::uint8_t code) {
  return KeyOf(Key::Character(code));
}
constexpr DecodedInput kResize{DecodedInput::Kind::Resize, {}};
constexpr DecodedInput kRefused{DecodedInput::Kind::Refused, {}};
constexpr DecodedInput kEscapeKey = Character(kEscape);
constexpr DecodedInput kUnnamed = Extended(ExtendedKey::Other);

std::optional<ExtendedKey> FixedKeyCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(12)) {
    return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + (code - KEY_F(1)));
  }
  switch (code) {
    case KEY_UP:
      return ExtendedKey::Up;
    case KEY_DOWN:
      return ExtendedKey::Down;
    case KEY_LEFT:
      return ExtendedKey::Left;
    case KEY_RIGHT:
      return ExtendedKey::Right;
    // The Find and Select keys take the place of Home and End on terminals of the VT220 kind.
    case KEY_HOME:
    case KEY_FIND:
      return ExtendedKey::Home;
    case KEY_END:
    case KEY_SELECT:
      return ExtendedKey::End;
    case KEY_PPAGE:
      return ExtendedKey::PageUp;
    case KEY_NPAGE:
      return ExtendedKey::PageDown;
    case KEY_IC:
      return ExtendedKey::Insert;
    case KEY_DC:
      return ExtendedKey::Delete;
    case KEY_BTAB:
      return ExtendedKey::ShiftTab;
    case KEY_BREAK:
      return ExtendedKey::CtrlBreak;
    default:
      return std::nullopt;
  }
}

// Curses switches the terminal's numeric keypad to its application mode, in which the keypad
// sends ESC O and a letter instead of its digits and signs. Those keys type what is printed on
// them, as a PC keypad does with Num Lock on; the terminal's own cursor keys stay the cursor
// keys. Curses names the corners and the centre itself (ka1 ... kc3, kent).
std::optional<std::uint8_t> KeypadCharacter(int code) {
  switch (code) {
    case KEY_A1:
      return '7';
    case KEY_A3:
      return '9';
    case KEY_B2:
      return '5';
    case KEY_C1:
      return '1';
    case KEY_C3:
      return '3';
    default:
      return std::nullopt;
  }
}
std::optional<std::uint8_t> KeypadCharacterOfSequence(std::uint32_t final_byte) {
  if (final_byte >= 'p' && final_byte <= 'y')
    return static_cast<std::uint8_t>('0' + final_byte - 'p');
  switch (final_byte) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    case 'M':
      return kEnter;
    default:
      return std::nullopt;
  }
}

bool IsAsciiLetter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
std::uint8_t UpperCase(std::uint32_t c) {
  return static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Inside an escape sequence: parameter and intermediate bytes continue it, a final byte ends it.
bool ContinuesSequence(CursesInput input) {
  return !input.is_key_code && input.value >= 0x20 && input.value <= 0x3F;
}
bool EndsSequence(CursesInput input) {
  return !input.is_key_code && input.value >= 0x40 && input.value <= 0x7E;
}

}  // namespace

DecodedInput ReferenceKeyDecoder::DecodeKeyCode(int code) const {
  if (code == KEY_RESIZE) return kResize;
  // Terminals send Backspace as DEL or ^H; either is the program's Backspace.
  if (code == KEY_BACKSPACE) return Character(kBackspace);
  if (code == KEY_ENTER) return Character(kEnter);
  if (auto character = KeypadCharacter(code)) return Character(*character);
  if (auto key = FixedKeyCode(code)) return Extended(*key);
  if (auto key = codes_.Find(code)) return Extended(*key);
  return kUnnamed;
}

DecodedInput ReferenceKeyDecoder::DecodeCharacter(char32_t c) const {
  if (c == kDeleteCharacter) return Character(kBackspace);
  // Ctrl+Space (NUL) delivers no character on the PC keyboard either.
  if (c == 0) return kUnnamed;
  if (c < 32) return Character(static_cast<std::uint8_t>(c));
  if (auto code = CodeOfCharacter(c)) return Character(*code);
  return kRefused;
}

std::vector<DecodedInput> ReferenceKeyDecoder::Feed(CursesInput input) {
  switch (state_) {
    case State::Ground:
      return FeedGround(input);
    case State::Escape:
      return FeedEscape(input);
    case State::Csi:
    case State::Ss3:
    case State::MouseReport:
      return FeedSequence(input);
    case State::Character:
      return FeedCharacter(input);
  }
  return {};
}

std::vector<DecodedInput> ReferenceKeyDecoder::FeedGround(CursesInput input) {
  if (input.is_key_code) return {DecodeKeyCode(static_cast<int>(input.value))};
  const auto byte = static_cast<std::uint8_t>(input.value);
  if (byte == kEscapeCharacter) {
    state_ = State::Escape;
    return {};
  }
  if (byte < 0x80) return {DecodeCharacter(byte)};
  return StartCharacter(byte, /*after_escape=*/false);
}

std::vector<DecodedInput> ReferenceKeyDecoder::FeedEscape(CursesInput input) {
  state_ = State::Ground;
  if (input.is_key_code) {
    if (input.value == static_cast<std::uint32_t>(KEY_RESIZE)) return {kEscapeKey, kResize};
    return {kUnnamed};  // Alt with a key that is no letter
  }
  const auto byte = static_cast<std::uint8_t>(input.value);
  if (byte == kEscapeCharacter) {
    state_ = State::Escape;  // the first Esc stood alone; the second waits
    return {kEscapeKey};
  }
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::Csi : State::Ss3;
    sequence_has_bytes_ = false;
    sequence_private_ = false;
    return {};
  }
  if (IsAsciiLetter(byte)) {
    return {KeyOf(Key::Extended(ExtendedKey::AltLetter, UpperCase(byte)))};
  }
  if (byte < 0x80) return {kUnnamed};
  return StartCharacter(byte, /*after_escape=*/true);
}

std::vector<DecodedInput> ReferenceKeyDecoder::FeedSequence(CursesInput input) {
  if (state_ == State::MouseReport) {
    // Button and position, one byte each, whatever their values.
    if (input.is_key_code) return BreakOff(kUnnamed, input);
    if (--mouse_bytes_left_ > 0) return {};
    state_ = State::Ground;
    return {kUnnamed};
  }
  if (ContinuesSequence(input)) {
    if (state_ == State::Csi && !sequence_has_bytes_ && input.value == '?') {
      sequence_private_ = true;
    }
    sequence_has_bytes_ = true;
    return {};
  }
  const State sequence = state_;
  if (sequence == State::Ss3 && !sequence_has_bytes_ && !input.is_key_code) {
    if (auto character = KeypadCharacterOfSequence(input.value)) {
      state_ = State::Ground;
      return {Character(*character)};
    }
  }
  if (!EndsSequence(input)) return BreakOff(kUnnamed, input);
  // The terminal's answers to the program's questions (its device attributes, its cell size)
  // that came too late to be waited for: no key sends them, so they are dropped.
  if (sequence == State::Csi && ((input.value == 'c' && sequence_private_) || input.value == 't')) {
    state_ = State::Ground;
    return {};
  }
  // A mouse report in the oldest form: ESC [ M and three bytes of its own.
  if (sequence == State::Csi && !sequence_has_bytes_ && input.value == 'M') {
    state_ = State::MouseReport;
    mouse_bytes_left_ = 3;
    return {};
  }
  state_ = State::Ground;
  return {kUnnamed};
}

std::vector<DecodedInput> ReferenceKeyDecoder::StartCharacter(std::uint8_t byte,
                                                              bool after_escape) {
  state_ = State::Ground;
  if (!encoding_.utf8) {
    if (after_escape) return {kUnnamed};
    const char32_t character = encoding_.characters[byte];
    return {character == 0 ? kRefused : DecodeCharacter(character)};
  }
  // The first byte of a UTF-8 character gives its length and the range of the byte after it;
  // the ranges leave out overlong forms, surrogates and values beyond U+10FFFF.
  next_lowest_ = 0x80;
  next_highest_ = 0xBF;
  if (byte >= 0xC2 && byte <= 0xDF) {
    character_bytes_left_ = 1;
    character_ = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    character_bytes_left_ = 2;
    character_ = byte & 0x0F;
    if (byte == 0xE0) next_lowest_ = 0xA0;
    if (byte == 0xED) next_highest_ = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    character_bytes_left_ = 3;
    character_ = byte & 0x07;
    if (byte == 0xF0) next_lowest_ = 0x90;
    if (byte == 0xF4) next_highest_ = 0x8F;
  } else {
    return {kRefused};  // a byte that starts no character
  }
  character_after_escape_ = after_escape;
  state_ = State::Character;
  return {};
}

std::vector<DecodedInput> ReferenceKeyDecoder::FeedCharacter(CursesInput input) {
  const auto byte = static_cast<std::uint8_t>(input.value);
  if (input.is_key_code || byte < next_lowest_ || byte > next_highest_) {
    return BreakOff(kRefused, input);
  }
  character_ = (character_ << 6) | (byte & 0x3F);
  next_lowest_ = 0x80;
  next_highest_ = 0xBF;
  if (--character_bytes_left_ > 0) return {};
  state_ = State::Ground;
  // Alt with a character that is no letter.
  if (character_after_escape_) return {kUnnamed};
  return {DecodeCharacter(character_)};
}

std::vector<DecodedInput> ReferenceKeyDecoder::BreakOff(DecodedInput broken, CursesInput input) {
  state_ = State::Ground;
  std::vector<DecodedInput> results{broken};
  for (DecodedInput result : Feed(input)) results.push_back(result);
  return results;
}

std::vector<DecodedInput> ReferenceKeyDecoder::Flush() {
  const State state = state_;
  state_ = State::Ground;
  switch (state) {
    case State::Ground:
      return {};
    case State::Escape:
      return {kEscapeKey};
    case State::Csi:
    case State::MouseReport:
      return {kUnnamed};  // Alt+[, or a cut-off sequence
    case State::Ss3:
      if (!sequence_has_bytes_) {
        return {KeyOf(Key::Extended(ExtendedKey::AltLetter, 'O'))};
      }
      return {kUnnamed};
    case State::Character:
      return {kRefused};  // the rest of the character never came
  }
  return {};
}

}  // namespace lumivant::testing
