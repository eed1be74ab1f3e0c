#pragma once

#include <string>

#include "console/key.h"

namespace lumivant {

// The longest entry a prompt takes.
inline constexpr int kMaxEntryLength = 255;

// An entry being typed: its 8-bit codes, the cursor (0 before the first character, up to the
// length after the last) and insert mode (off: typing overwrites).
struct EntryState {
  std::string text;
  int cursor = 0;
  bool insert_mode = false;

  friend bool operator==(const EntryState&, const EntryState&) = default;
};

enum class EditOutcome {
  Continue,  // the key was taken; wait for the next one
  Beep,      // the key was refused (a Tab only in part, where the entry would grow too long)
  Entered,   // Enter: the entry is complete
  Break,     // Ctrl+C or Ctrl+Break: the user ends the program
};

struct EditResult {
  EntryState state;
  EditOutcome outcome = EditOutcome::Continue;
};

// Applies one key to an entry. Pure: the screen and the terminal are the caller's business.
EditResult EditEntry(EntryState state, Key key);

}  // namespace lumivant
