#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumivant {

// How an option takes its value. A value is given after "=" (--format=csv) or as the next word
// (--format csv); a next word that is itself an option is never taken as a value.
enum class OptionValue {
  None,      // a switch: --crlf
  Required,  // --format FORMAT; missing, it is refused
  Optional,  // --printer [PATH]: without one the option stands alone
};

struct OptionRule {
  std::string_view name;  // "format" for --format
  OptionValue value = OptionValue::None;
  char short_name = 0;  // 'h' for -h
};

struct GivenOption {
  std::string_view name;
  std::optional<std::string> value;
};

// The words of a command line sorted into options and arguments.
struct ParsedWords {
  std::vector<GivenOption> options;    // in the order given
  std::vector<std::string> arguments;  // every other word, in order
  std::string problem;  // the first word that could not be read, worded; empty when none
};

// Reads `words` (the program's name left out) against `options`. Options and arguments may
// stand in any order; "--" makes every word after it an argument; a word that begins with "-"
// and then a digit or a point is a number ("-60", "-.5") and so an argument; "-" alone is an
// argument. Option names are taken whole, never shortened. After a problem the words are still
// sorted, so that the caller can tell which command it was meant for.
ParsedWords ParseWords(const std::vector<std::string>& words, std::span<const OptionRule> options);

}  // namespace lumivant
