#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "terminal/key_decoder.h"

namespace lumivant::testing {

// The key decoder as it was before it kept only its pending input: a state machine, kept to
// check the decoder against. It takes the same inputs and settings and gives the same results.
//
// It turns what curses delivers into the program's keys. Curses decodes the sequences the
// terminal description knows; the rest is decoded here. The bytes of a typed character are put
// together; a byte that cannot be part of one is refused, and the next byte starts afresh. Esc
// and a letter within the escape delay is Alt+letter. An escape sequence curses does not know
// (a mouse report among them) is swallowed whole as one unnamed extended key, so that it never
// reaches an entry as typed characters. A terminal's late answer to a query (device attributes,
// cell size) is no key at all.
class ReferenceKeyDecoder {
 public:
  explicit ReferenceKeyDecoder(RuntimeKeyCodes codes = {},
                               InputEncoding encoding = InputEncoding::Utf8())
      : codes_(std::move(codes)), encoding_(encoding) {}

  // The results that `input` completes, oldest first; none while a key is still open.
  std::vector<DecodedInput> Feed(CursesInput input);
  // No further input came in time: ends an open Esc (a lone Esc), sequence or character.
  std::vector<DecodedInput> Flush();
  // Forgets an open Esc, sequence or character (the type-ahead was discarded).
  void Reset() { state_ = State::Ground; }

  // An Esc waits for what follows. Curses has already waited the escape delay before it
  // delivered the Esc, so whatever belongs to it is there at once.
  bool escape_open() const { return state_ == State::Escape; }
  // The middle of an escape sequence or of a character waits: its rest may still be on its way.
  bool sequence_open() const { return state_ != State::Ground && state_ != State::Escape; }

 private:
  enum class State { Ground, Escape, Csi, Ss3, MouseReport, Character };

  DecodedInput DecodeKeyCode(int code) const;
  DecodedInput DecodeCharacter(char32_t character) const;
  std::vector<DecodedInput> FeedGround(CursesInput input);
  std::vector<DecodedInput> FeedEscape(CursesInput input);
  std::vector<DecodedInput> FeedSequence(CursesInput input);
  std::vector<DecodedInput> FeedCharacter(CursesInput input);
  // Starts a character at its first byte, or refuses the byte.
  std::vector<DecodedInput> StartCharacter(std::uint8_t byte, bool after_escape);
  // The open key given up for `input`, which then stands on its own.
  std::vector<DecodedInput> BreakOff(DecodedInput broken, CursesInput input);

  RuntimeKeyCodes codes_;
  InputEncoding encoding_;
  State state_ = State::Ground;
  bool sequence_has_bytes_ = false;
  bool sequence_private_ = false;  // a control sequence whose parameters begin with '?'
  int mouse_bytes_left_ = 0;
  // The character being put together: its value so far, the bytes still to come, the range the
  // next one must lie in, and whether an Esc came before it (Alt with that character).
  char32_t character_ = 0;
  int character_bytes_left_ = 0;
  std::uint8_t next_lowest_ = 0x80;
  std::uint8_t next_highest_ = 0xBF;
  bool character_after_escape_ = false;
};

}  // namespace lumivant::testing
