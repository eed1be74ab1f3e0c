#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumivant {

// What reading an entry gave: a value, or the reason it was refused.
enum class EntryProblem {
  None,
  Unreadable,    // "Redo from start" alone
  Overflow,      // "Overflow", then "Redo from start"
  TypeMismatch,  // "Type mismatch", then "Redo from start"
};

struct NumberEntry {
  EntryProblem problem = EntryProblem::None;
  float value = 0;
};

struct TextEntry {
  EntryProblem problem = EntryProblem::None;
  std::string value;
};

// Reads a typed entry as a single-precision number.
NumberEntry ReadNumberEntry(std::string_view entry);

// Reads a typed entry as a text.
TextEntry ReadTextEntry(std::string_view entry);

}  // namespace lumivant
