#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/key.h"

namespace lumivant {

// One result of the curses read: a key code (KEY_LEFT, KEY_F(1) ...) for a sequence the terminal
// description knows, or one byte of what the terminal sent.
struct CursesInput {
  bool is_key_code = false;
  std::uint32_t value = 0;

  static constexpr CursesInput KeyCode(int code) {
    return CursesInput{true, static_cast<std::uint32_t>(code)};
  }
  static constexpr CursesInput Byte(std::uint8_t byte) { return CursesInput{false, byte}; }
};

// How the terminal sends typed characters: in UTF-8, or one byte for each character of a
// single-byte character set (the locale's), given as the character of every byte, 0 for none.
struct InputEncoding {
  bool utf8 = true;
  std::array<char32_t, 256> characters{};

  static InputEncoding Utf8() { return {}; }
  static InputEncoding SingleByte(const std::array<char32_t, 256>& characters) {
    return {false, characters};
  }
};

// Key codes that the terminal description assigns only when the program runs (Ctrl+Left and
// its kin have no fixed curses code), with the keys they stand for.
class RuntimeKeyCodes {
 public:
  void Add(int code, ExtendedKey key);
  std::optional<ExtendedKey> Find(int code) const;
  // The codes of the terminal description's Ctrl+Left, Ctrl+Right, Ctrl+Home and Ctrl+End.
  // Needs an active curses screen.
  static RuntimeKeyCodes FromTerminfo();

 private:
  std::vector<std::pair<int, ExtendedKey>> codes_;
};

// What one or more inputs mean to the program.
struct DecodedInput {
  enum class Kind {
    Key,      // `key` was pressed
    Resize,   // the terminal changed its size
    Refused,  // a character the set does not have, or bytes that are none: beep, nothing else
  };
  Kind kind = Kind::Key;
  Key key;

  friend bool operator==(const DecodedInput&, const DecodedInput&) = default;
};

// Turns what curses delivers into the program's keys. Curses decodes the sequences the
// terminal description knows; the rest is decoded here. The bytes of a typed character are put
// together; a byte that cannot be part of one is refused, and the next byte starts afresh. Esc
// and a letter within the escape delay is Alt+letter. An escape sequence curses does not know
// (a mouse report among them) is swallowed whole as one unnamed extended key, so that it never
// reaches an entry as typed characters. A terminal's late answer to a query (device attributes,
// cell size) is no key at all.
class KeyDecoder {
 public:
  explicit KeyDecoder(RuntimeKeyCodes codes = {}, InputEncoding encoding = InputEncoding::Utf8())
      : codes_(std::move(codes)), encoding_(encoding) {}

  // The results that `input` completes, oldest first; none while a key is still open.
  std::vector<DecodedInput> Feed(CursesInput input);
  // No further input came in time: ends an open Esc (a lone Esc), sequence or character.
  std::vector<DecodedInput> Flush();
  // Forgets an open Esc, sequence or character (the type-ahead was discarded).
  void Reset() { pending_.clear(); }

  // An Esc waits for what follows. Curses has already waited the escape delay before it
  // delivered the Esc, so whatever belongs to it is there at once.
  bool escape_open() const { return pending_ == "\x1b"; }
  // The middle of an escape sequence or of a character waits: its rest may still be on its way.
  bool sequence_open() const { return !pending_.empty() && !escape_open(); }

 private:
  RuntimeKeyCodes codes_;
  InputEncoding encoding_;
  // The bytes not decided yet: the start of one key, whose rest may still come. Each input
  // decides them anew, as a whole, with the input at their end; a key code is decided at once,
  // so only bytes wait here.
  std::string pending_;
};

}  // namespace lumivant
