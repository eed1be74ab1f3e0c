#pragma once

#include <curses.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/key_decoder.h"

namespace lumivant {

// The keys: what the terminal sends, read through curses (which knows the sequences of the
// terminal description) and turned into the program's keys by the key decoder, queued until
// the program takes them.
//
// Invariants: `decoded_` holds what was decoded and not yet taken, oldest first. `drained_` is
// true only while curses' own queue is known to be empty, so that the next wait can go to the
// terminal at once without asking curses first: set after curses found nothing, and after a
// read from an empty queue that left nothing behind (a key code, or a byte that begins no key
// sequence); cleared by anything that may put input into curses' queue (keys given back, a
// sequence cut short, a signal that may have been a resize).
class KeyInput {
 public:
  enum class Read { Input, Nothing, Ended };

  // Once curses runs: takes the keys typed before (in the modes the terminal had then), tells
  // curses the key sequences, and sets the escape delay (ESCDELAY, when set, overrides it).
  void Start(const termios& modes_before);

  // Whether keys were typed before the start; true only at the first call.
  bool TakeTypedBeforeStart() { return std::exchange(typed_before_start_, false); }

  // Puts bytes back in front of everything else curses reads (keys typed while the terminal
  // was asked something); the rest of a long type-ahead is left out.
  void GiveBack(std::string_view typed);

  // The oldest decoded input not yet taken.
  std::optional<DecodedInput> Next();

  // A key sequence or character is open: its rest is read, or its end decided, within the
  // escape delay. Nothing when none is open.
  bool open() const { return decoder_.escape_open() || decoder_.sequence_open(); }
  Read ReadOpen(WINDOW* window);

  // Reads what curses or the terminal has waiting, without waiting; Nothing when there is none.
  Read ReadWaiting(WINDOW* window);
  // Whether input may be waiting in curses' queue, where a wait on the terminal cannot see it.
  bool may_hold_input() const { return !drained_; }

  // Waits, blocked, until the terminal sends something or a held signal arrives (Nothing then),
  // and reads it.
  Read Wait(WINDOW* window);

  // Input the program has not taken yet: keys decoded, or bytes waiting on the terminal.
  bool KeyWaiting() const;

  // Forgets everything typed and not yet taken, except the notice of a resize.
  void Discard();
  // Curses' queue was emptied, or may have been filled, behind this object's back.
  void QueueChanged() { drained_ = false; }

 private:
  Read ReadCurses(WINDOW* window, int timeout_ms, CursesInput& input) const;
  // What `input`, just read, tells of curses' queue and of the keys.
  void Take(CursesInput input);
  // Whether curses, having read `input` from an empty queue, may have kept bytes behind it:
  // only when it hands over a byte that begins a key sequence (an Esc) can the rest of a
  // sequence that went wrong be left in its queue.
  bool MayLeaveBytes(CursesInput input);

  KeyDecoder decoder_;
  std::deque<DecodedInput> decoded_;
  int escape_delay_ms_ = 0;
  bool typed_before_start_ = false;
  bool drained_ = false;
  // For each byte: 0 not looked up yet, 1 it begins a key sequence, -1 it does not.
  std::array<std::int8_t, 256> begins_sequence_{};
};

}  // namespace lumivant
