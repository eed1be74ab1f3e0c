#include "terminal/key_decoder.h"

#include <curses.h>

#include <cstddef>
#include <string_view>

#include "console/code_page.h"

namespace lumivant {
namespace {

constexpr std::uint8_t kEscapeByte = 27;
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

// The key codes curses gives a fixed meaning, and what they are to the program. KEY_F(1) to
// KEY_F(12) are F1 to F12; the terminal description's runtime codes follow them.
struct KeyCode {
  int code;
  DecodedInput meaning;
};
// clang-format off
constexpr KeyCode kKeyCodes[] = {
    {KEY_RESIZE,    kResize},
    {KEY_UP,        Extended(ExtendedKey::Up)},
    {KEY_DOWN,      Extended(ExtendedKey::Down)},
    {KEY_LEFT,      Extended(ExtendedKey::Left)},
    {KEY_RIGHT,     Extended(ExtendedKey::Right)},
    {KEY_HOME,      Extended(ExtendedKey::Home)},
    {KEY_END,       Extended(ExtendedKey::End)},
    {KEY_PPAGE,     Extended(ExtendedKey::PageUp)},
    {KEY_NPAGE,     Extended(ExtendedKey::PageDown)},
    {KEY_IC,        Extended(ExtendedKey::Insert)},
    {KEY_DC,        Extended(ExtendedKey::Delete)},
    {KEY_BTAB,      Extended(ExtendedKey::ShiftTab)},
    {KEY_BREAK,     Extended(ExtendedKey::CtrlBreak)},
    // Terminals send Backspace as DEL or ^H; either is the program's Backspace.
    {KEY_BACKSPACE, Character(kBackspace)},
    {KEY_ENTER,     Character(kEnter)},
    // The Find and Select keys take the place of Home and End on terminals of the VT220 kind.
    {KEY_FIND,      Extended(ExtendedKey::Home)},
    {KEY_SELECT,    Extended(ExtendedKey::End)},
    // Curses names the corners and the centre of the numeric keypad itself; they type what is
    // printed on them, as the other keypad keys do (below).
    {KEY_A1,        Character('7')},
    {KEY_A3,        Character('9')},
    {KEY_B2,        Character('5')},
    {KEY_C1,        Character('1')},
    {KEY_C3,        Character('3')},
};
// clang-format on

// The control sequences that mean more than an unnamed key. A complete sequence is one of them
// when it begins with `start` and ends with `end`; `bytes_after` more bytes, of any value, then
// belong to it. No `meaning`: it is no key at all.
struct KnownSequence {
  std::string_view start;
  std::string_view end;
  std::size_t bytes_after;
  std::optional<DecodedInput> meaning;
};
// clang-format off
constexpr KnownSequence kKnownSequences[] = {
    // VT100 and its descendants: curses switches the numeric keypad to its application mode,
    // where it sends ESC O and a letter instead of its digits and signs. They type what is
    // printed on them, as a PC keypad does with Num Lock on; the cursor keys stay cursor keys.
    {"\x1bOp", "", 0, Character('0')},
    {"\x1bOq", "", 0, Character('1')},
    {"\x1bOr", "", 0, Character('2')},
    {"\x1bOs", "", 0, Character('3')},
    {"\x1bOt", "", 0, Character('4')},
    {"\x1bOu", "", 0, Character('5')},
    {"\x1bOv", "", 0, Character('6')},
    {"\x1bOw", "", 0, Character('7')},
    {"\x1bOx", "", 0, Character('8')},
    {"\x1bOy", "", 0, Character('9')},
    {"\x1bOj", "", 0, Character('*')},
    {"\x1bOk", "", 0, Character('+')},
    {"\x1bOl", "", 0, Character(',')},
    {"\x1bOm", "", 0, Character('-')},
    {"\x1bOn", "", 0, Character('.')},
    {"\x1bOo", "", 0, Character('/')},
    {"\x1bOX", "", 0, Character('=')},
    {"\x1bOM", "", 0, Character(kEnter)},
    // xterm and its kin: the terminal's answers to the program's questions that came too late
    // to be waited for. No key sends them, so they are dropped.
    {"\x1b[?", "c", 0, std::nullopt},  // the device attributes
    {"\x1b[",  "t", 0, std::nullopt},  // the cell size, or any other report of the window
    // xterm: a mouse report in the oldest form, which mouse reporting an earlier program left on
    // sends. The button and the position follow, one byte each, whatever their values.
    {"\x1b[M", "", 3, kUnnamed},
};
// clang-format on

const KnownSequence* FindKnownSequence(std::string_view sequence) {
  for (const KnownSequence& known : kKnownSequences) {
    if (sequence.size() >= known.start.size() + known.end.size() &&
        sequence.starts_with(known.start) && sequence.ends_with(known.end)) {
      return &known;
    }
  }
  return nullptr;
}

// The first bytes of a UTF-8 character: its length, the bits of the first byte that are the
// character's, and the range the second byte must lie in (the others lie in 0x80-0xBF). The
// ranges leave out overlong forms, surrogates and values beyond U+10FFFF.
struct Utf8Start {
  std::uint8_t lowest;
  std::uint8_t highest;
  int length;
  std::uint8_t bits;
  std::uint8_t second_lowest;
  std::uint8_t second_highest;
};
// clang-format off
constexpr Utf8Start kUtf8Starts[] = {
    {0xC2, 0xDF, 2, 0x1F, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0x0F, 0xA0, 0xBF},  // below 0xA0: overlong
    {0xE1, 0xEC, 3, 0x0F, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x0F, 0x80, 0x9F},  // above 0x9F: a surrogate
    {0xEE, 0xEF, 3, 0x0F, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x07, 0x90, 0xBF},  // below 0x90: overlong
    {0xF1, 0xF3, 4, 0x07, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x07, 0x80, 0x8F},  // above 0x8F: beyond U+10FFFF
};
// clang-format on

const Utf8Start* FindUtf8Start(std::uint8_t byte) {
  for (const Utf8Start& start : kUtf8Starts) {
    if (byte >= start.lowest && byte <= start.highest) return &start;
  }
  return nullptr;
}

bool IsAsciiLetter(std::uint32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
std::uint8_t UpperCase(std::uint32_t c) {
  return static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Inside a control sequence: parameter and intermediate bytes continue it, a final byte ends it.
bool ContinuesSequence(std::optional<CursesInput> input) {
  return input && !input->is_key_code && input->value >= 0x20 && input->value <= 0x3F;
}
bool EndsSequence(std::optional<CursesInput> input) {
  return input && !input->is_key_code && input->value >= 0x40 && input->value <= 0x7E;
}

// The inputs to decide: the bytes that waited, the new key code after them if one came, and
// then the end, where more may still come or the escape delay has passed.
struct Inputs {
  std::string_view bytes;
  std::optional<CursesInput> key_code;
  bool more_may_come = true;

  bool empty() const { return bytes.empty() && !key_code; }
  // The input at `i`; none at the end.
  std::optional<CursesInput> At(std::size_t i) const {
    if (i < bytes.size()) return CursesInput::Byte(static_cast<std::uint8_t>(bytes[i]));
    if (i == bytes.size()) return key_code;
    return std::nullopt;
  }
  // What is left after the first `count`.
  Inputs After(std::size_t count) const {
    if (count > bytes.size()) return {{}, std::nullopt, more_may_come};
    return {bytes.substr(count), key_code, more_may_come};
  }
};

// The decision on the inputs at the front: how many make the next result, and that result (none
// when they are no key). None taken: they are the start of a key whose rest may still come.
struct Decision {
  std::size_t length = 0;
  std::optional<DecodedInput> result;
};
constexpr Decision kWait{};

// Decides the front of `inputs` with the decoder's settings; it lives for one decision.
class Decider {
 public:
  Decider(const RuntimeKeyCodes& codes, const InputEncoding& encoding, const Inputs& inputs)
      : codes_(codes), encoding_(encoding), inputs_(inputs) {}

  Decision Front() const {
    const CursesInput first = *inputs_.At(0);
    if (first.is_key_code) return {1, OfKeyCode(static_cast<int>(first.value))};
    if (first.value == kEscapeByte) return AfterEscape();
    if (first.value < 0x80) return {1, OfCharacter(first.value)};
    return CharacterAt(0, /*after_escape=*/false);
  }

 private:
  // What is at the end of the inputs: a wait while more may come, else `cut_off`.
  Decision AtTheEnd(Decision cut_off) const { return inputs_.more_may_come ? kWait : cut_off; }

  Decision AfterEscape() const {
    const std::optional<CursesInput> next = inputs_.At(1);
    if (!next) return AtTheEnd({1, kEscapeKey});
    if (next->is_key_code) {
      // A resize is no key to go with: the Esc stood alone.
      if (next->value == static_cast<std::uint32_t>(KEY_RESIZE)) return {1, kEscapeKey};
      return {2, kUnnamed};  // Alt with a key that is no letter
    }
    // The first Esc stood alone; the second waits.
    if (next->value == kEscapeByte) return {1, kEscapeKey};
    if (next->value == '[' || next->value == 'O') return ControlSequence();
    if (next->value < 0x80) return {2, AltWith(next->value)};
    return CharacterAt(1, /*after_escape=*/true);
  }

  // ESC [ or ESC O, parameter and intermediate bytes, and a final byte.
  Decision ControlSequence() const {
    std::size_t final_at = 2;
    while (ContinuesSequence(inputs_.At(final_at))) ++final_at;
    const std::optional<CursesInput> last = inputs_.At(final_at);
    if (!last) {
      // Cut off by the escape delay: ESC [ or ESC O alone was Alt with that key.
      if (final_at == 2) return AtTheEnd({2, AltWith(inputs_.At(1)->value)});
      return AtTheEnd({final_at, kUnnamed});
    }
    // Broken off: what broke it stands on its own.
    if (!EndsSequence(last)) return {final_at, kUnnamed};
    const std::size_t length = final_at + 1;
    const KnownSequence* known = FindKnownSequence(inputs_.bytes.substr(0, length));
    if (known == nullptr) return {length, kUnnamed};
    for (std::size_t i = length; i < length + known->bytes_after; ++i) {
      const std::optional<CursesInput> input = inputs_.At(i);
      if (!input) return AtTheEnd({i, kUnnamed});
      if (input->is_key_code) return {i, kUnnamed};
    }
    return {length + known->bytes_after, known->meaning};
  }

  // The character whose first byte is at `at`, or the refusal of what cannot be one.
  Decision CharacterAt(std::size_t at, bool after_escape) const {
    const auto first = static_cast<std::uint8_t>(inputs_.At(at)->value);
    if (!encoding_.utf8) {
      // Alt with a character that is no letter.
      if (after_escape) return {at + 1, kUnnamed};
      const char32_t character = encoding_.characters[first];
      return {at + 1, character == 0 ? kRefused : OfCharacter(character)};
    }
    const Utf8Start* start = FindUtf8Start(first);
    if (start == nullptr) return {at + 1, kRefused};  // a byte that starts no character
    char32_t character = first & start->bits;
    std::uint8_t lowest = start->second_lowest;
    std::uint8_t highest = start->second_highest;
    const std::size_t end = at + static_cast<std::size_t>(start->length);
    for (std::size_t i = at + 1; i < end; ++i) {
      const std::optional<CursesInput> input = inputs_.At(i);
      // The rest of the character never came, or something else came instead.
      if (!input) return AtTheEnd({i, kRefused});
      if (input->is_key_code || input->value < lowest || input->value > highest) {
        return {i, kRefused};
      }
      character = (character << 6) | (input->value & 0x3F);
      lowest = 0x80;
      highest = 0xBF;
    }
    // Alt with a character that is no letter.
    if (after_escape) return {end, kUnnamed};
    return {end, OfCharacter(character)};
  }

  static DecodedInput AltWith(std::uint32_t byte) {
    if (IsAsciiLetter(byte)) return KeyOf(Key::Extended(ExtendedKey::AltLetter, UpperCase(byte)));
    return kUnnamed;
  }

  DecodedInput OfKeyCode(int code) const {
    for (const KeyCode& known : kKeyCodes) {
      if (known.code == code) return known.meaning;
    }
    if (code >= KEY_F(1) && code <= KEY_F(12)) {
      return Extended(
          static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + (code - KEY_F(1))));
    }
    if (auto key = codes_.Find(code)) return Extended(*key);
    return kUnnamed;
  }

  static DecodedInput OfCharacter(char32_t c) {
    if (c == kDeleteCharacter) return Character(kBackspace);
    // Ctrl+Space (NUL) delivers no character on the PC keyboard either.
    if (c == 0) return kUnnamed;
    if (c < 32) return Character(static_cast<std::uint8_t>(c));
    if (auto code = CodeOfCharacter(c)) return Character(*code);
    return kRefused;
  }

  const RuntimeKeyCodes& codes_;
  const InputEncoding& encoding_;
  const Inputs& inputs_;
};

// Decides `pending`, and the key code after it if one came, from the front for as long as
// something can be decided; what is left waits in `pending`.
std::vector<DecodedInput> DecidePending(const RuntimeKeyCodes& codes, const InputEncoding& encoding,
                                        std::string& pending, std::optional<CursesInput> key_code,
                                        bool more_may_come) {
  std::vector<DecodedInput> results;
  Inputs inputs{pending, key_code, more_may_come};
  std::size_t decided = 0;
  while (!inputs.empty()) {
    const Decision decision = Decider(codes, encoding, inputs).Front();
    if (decision.length == 0) break;
    if (decision.result) results.push_back(*decision.result);
    inputs = inputs.After(decision.length);
    decided += decision.length;
  }
  pending.erase(0, decided);
  return results;
}

}  // namespace

void RuntimeKeyCodes::Add(int code, ExtendedKey key) {
  if (code > 0 && !Find(code)) codes_.emplace_back(code, key);
}

std::optional<ExtendedKey> RuntimeKeyCodes::Find(int code) const {
  for (const auto& [known, key] : codes_) {
    if (known == code) return key;
  }
  return std::nullopt;
}

RuntimeKeyCodes RuntimeKeyCodes::FromTerminfo() {
  struct Capability {
    const char* name;
    ExtendedKey key;
  };
  static constexpr Capability kCapabilities[] = {
      {"kLFT5", ExtendedKey::CtrlLeft},
      {"kRIT5", ExtendedKey::CtrlRight},
      {"kHOM5", ExtendedKey::CtrlHome},
      {"kEND5", ExtendedKey::CtrlEnd},
  };
  RuntimeKeyCodes codes;
  for (const Capability& capability : kCapabilities) {
    const char* sequence = tigetstr(capability.name);
    if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) continue;
    codes.Add(key_defined(sequence), capability.key);
  }
  return codes;
}

std::vector<DecodedInput> KeyDecoder::Feed(CursesInput input) {
  if (input.is_key_code) return DecidePending(codes_, encoding_, pending_, input, true);
  pending_ += static_cast<char>(input.value);
  return DecidePending(codes_, encoding_, pending_, std::nullopt, true);
}

std::vector<DecodedInput> KeyDecoder::Flush() {
  return DecidePending(codes_, encoding_, pending_, std::nullopt, false);
}

}  // namespace lumivant
