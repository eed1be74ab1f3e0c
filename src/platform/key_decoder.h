#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "console/key.h"

namespace lumivant {

// One result of the curses wide-character read: a key code (KEY_LEFT, KEY_F(1) ...) or a
// character.
struct CursesInput {
  bool is_key_code = false;
  std::uint32_t value = 0;

  static constexpr CursesInput KeyCode(int code) {
    return CursesInput{true, static_cast<std::uint32_t>(code)};
  }
  static constexpr CursesInput Character(char32_t character) {
    return CursesInput{false, static_cast<std::uint32_t>(character)};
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
    Refused,  // a character the character set does not have: beep, and nothing else
  };
  Kind kind = Kind::Key;
  Key key;

  friend bool operator==(const DecodedInput&, const DecodedInput&) = default;
};

// Turns what curses delivers into the program's keys. Curses decodes the sequences the
// terminal description knows; what it hands back as Esc followed by more input is paired here:
// Esc and a letter within the escape delay is Alt+letter, and an escape sequence curses does
// not know is swallowed whole as one unnamed extended key, so that it never reaches an entry as
// typed characters. A terminal's late answer to a query (device attributes, cell size) is no
// key at all.
class KeyDecoder {
 public:
  explicit KeyDecoder(RuntimeKeyCodes codes = {}) : codes_(std::move(codes)) {}

  // The results that `input` completes, oldest first; none while an Esc or a sequence is open.
  std::vector<DecodedInput> Feed(CursesInput input);
  // No further input came in time: ends an open Esc (a lone Esc) or sequence.
  std::vector<DecodedInput> Flush();
  // Forgets an open Esc or sequence (the type-ahead was discarded).
  void Reset() { state_ = State::Ground; }

  // An Esc waits for what follows. Curses has already waited the escape delay before it
  // delivered the Esc, so whatever belongs to it is there at once.
  bool escape_open() const { return state_ == State::Escape; }
  // The middle of an escape sequence waits: its rest may still be on its way.
  bool sequence_open() const { return state_ == State::Csi || state_ == State::Ss3; }

 private:
  enum class State { Ground, Escape, Csi, Ss3 };

  DecodedInput DecodeAlone(CursesInput input) const;

  RuntimeKeyCodes codes_;
  State state_ = State::Ground;
  bool sequence_has_bytes_ = false;
  bool sequence_private_ = false;  // a control sequence whose parameters begin with '?'
};

}  // namespace lumivant
