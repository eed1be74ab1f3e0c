// The readers of typed entries on any bytes: a reading or a clean refusal, never a crash. Each
// entry is also judged by a second, plain reading of the entry rules written here (blanks
// inside a decimal number ignored, &H and &O numbers, type marks, 18 significant digits, the
// rounding chain through double precision), and the two must agree on the reason for a refusal
// and, to the bit, on the value read.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "console/entry_reader.h"
#include "fuzz/property.h"

namespace lumivant::fuzz {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (!IsBlank(c)) kept += c;
  }
  return kept;
}

const char* NameOf(EntryProblem problem) {
  switch (problem) {
    case EntryProblem::None:
      return "none";
    case EntryProblem::Unreadable:
      return "unreadable";
    case EntryProblem::Overflow:
      return "overflow";
    case EntryProblem::TypeMismatch:
      return "type mismatch";
  }
  return "?";
}

// Whether a type mark fits a number; `integer` is the value of one written without point or
// exponent (nothing for any other, or one too long to matter).
bool MarkFits(char mark, std::optional<long double> integer) {
  if (mark == '%') return integer && *integer >= -32768 && *integer <= 32767;
  if (mark == '&') return integer && *integer >= -2147483648.0L && *integer <= 2147483647.0L;
  return true;
}

NumberEntry Store(long double value) {
  const float stored = static_cast<float>(static_cast<double>(value));
  if (std::isinf(stored)) return {EntryProblem::Overflow, 0};
  return {EntryProblem::None, stored == 0 ? 0.0f : stored};
}

// What follows a number: blanks, an optional type mark, blanks, nothing else. A misused mark
// is named even when more follows it.
std::optional<EntryProblem> JudgeTail(std::string_view tail, std::optional<long double> integer) {
  const std::string rest = WithoutBlanks(tail);
  if (rest.empty()) return std::nullopt;
  const char first = rest[0];
  if (first == '!' || first == '#' || first == '%' || first == '&') {
    if (!MarkFits(first, integer)) return EntryProblem::TypeMismatch;
    if (rest.size() == 1) return std::nullopt;
  }
  return EntryProblem::Unreadable;
}

// &H hexadecimal, &O or & octal, digits at once after the prefix.
NumberEntry ReadRadix(std::string_view text) {
  std::size_t at = 1;
  int radix = 8;
  if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
    radix = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
    ++at;
  }
  unsigned long long magnitude = 0;
  bool too_large = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    int digit = -1;
    if (IsDigit(c)) digit = c - '0';
    if (radix == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (radix == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= radix) break;
    magnitude = magnitude * radix + digit;
    if (magnitude > 0xFFFFFFFFull) {
      too_large = true;
      magnitude = 0xFFFFFFFFull + 1;  // kept from growing further
    }
  }
  const long double value = magnitude <= 0xFFFF
                                ? static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude))
                                : static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  if (auto problem = JudgeTail(text.substr(at),
                               too_large ? std::nullopt : std::optional<long double>(value))) {
    return {*problem, 0};
  }
  if (too_large) return {EntryProblem::Overflow, 0};
  return Store(value);
}

// A decimal number with every blank in it removed: sign, digits with at most one point, an
// exponent letter E or D with an optional sign and digits.
NumberEntry ReadDecimal(std::string_view entry) {
  // The number runs as far as the characters of a number go, blanks skipped; what follows is
  // its tail. Blanks can be dropped from the whole entry for the number, not for the tail.
  std::size_t at = 0;
  std::string number;
  auto skip_blanks = [&] {
    while (at < entry.size() && IsBlank(entry[at])) ++at;
  };
  if (at < entry.size() && (entry[at] == '+' || entry[at] == '-')) number += entry[at++];
  bool point = false;
  std::string digits;  // as written, the point left out
  int digits_after_point = 0;
  for (skip_blanks(); at < entry.size(); skip_blanks()) {
    const char c = entry[at];
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      digits += c;
      if (point) ++digits_after_point;
    } else {
      break;
    }
    ++at;
  }
  bool exponent_written = false;
  std::string exponent = "0";
  if (at < entry.size() &&
      (entry[at] == 'E' || entry[at] == 'e' || entry[at] == 'D' || entry[at] == 'd')) {
    exponent_written = true;
    ++at;
    skip_blanks();
    std::string sign;
    if (at < entry.size() && (entry[at] == '+' || entry[at] == '-')) sign = entry[at++];
    std::string exponent_digits;
    for (skip_blanks(); at < entry.size() && IsDigit(entry[at]); skip_blanks()) {
      // Leading zeros change nothing; twelve digits are beyond every range.
      if ((!exponent_digits.empty() || entry[at] != '0') && exponent_digits.size() < 12) {
        exponent_digits += entry[at];
      }
      ++at;
    }
    if (!exponent_digits.empty()) exponent = sign + exponent_digits;
  }

  // Only the first 18 significant digits make the value; the rest count as zeros.
  int significant = 0;
  for (char& digit : digits) {
    if (significant > 0 || digit != '0') ++significant;
    if (significant > 18) digit = '0';
  }
  std::optional<long double> integer;
  const std::string text = number + (digits.empty() ? "0" : digits) + "e" +
                           std::to_string(std::stoll(exponent) - digits_after_point);
  const long double value = std::strtold(text.c_str(), nullptr);
  if (!point && !exponent_written) integer = value;
  if (auto problem = JudgeTail(entry.substr(at), integer)) return {*problem, 0};
  return Store(value);
}

NumberEntry ReferenceNumber(std::string_view entry) {
  std::size_t first = 0;
  while (first < entry.size() && IsBlank(entry[first])) ++first;
  entry.remove_prefix(first);
  if (!entry.empty() && entry[0] == '&') return ReadRadix(entry);
  return ReadDecimal(entry);
}

TextEntry ReferenceText(std::string_view entry) {
  std::size_t first = 0;
  while (first < entry.size() && IsBlank(entry[first])) ++first;
  entry.remove_prefix(first);
  if (!entry.empty() && entry[0] == '"') {
    const std::size_t closing = entry.find('"', 1);
    if (closing == std::string_view::npos)
      return {EntryProblem::None, std::string(entry.substr(1))};
    if (!WithoutBlanks(entry.substr(closing + 1)).empty()) return {EntryProblem::Unreadable, {}};
    return {EntryProblem::None, std::string(entry.substr(1, closing - 1))};
  }
  if (entry.find(',') != std::string_view::npos) return {EntryProblem::Unreadable, {}};
  std::string text(entry);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return {EntryProblem::None, text};
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  // A prompt takes at most 255 characters; the readers take any length all the same.
  const NumberEntry number = ReadNumberEntry(entry);
  const NumberEntry expected = ReferenceNumber(entry);
  const std::string shown = "entry \"" + Escaped(entry) + "\"";
  Require(number.problem == expected.problem, "a number entry is refused for its own reason",
          shown + ": read " + NameOf(number.problem) + ", rules give " + NameOf(expected.problem));
  if (number.problem == EntryProblem::None) {
    Require(
        std::isfinite(number.value) && std::fabs(number.value) <= std::numeric_limits<float>::max(),
        "a number read lies within the single range", shown);
    Require(!std::signbit(number.value) || number.value != 0, "no negative zero is read", shown);
    Require(number.value == expected.value, "a number read has the value of the entry rules",
            shown + ": read " + std::to_string(number.value) + ", rules give " +
                std::to_string(expected.value));
  }

  const TextEntry text = ReadTextEntry(entry);
  const TextEntry expected_text = ReferenceText(entry);
  Require(text.problem == EntryProblem::None || text.problem == EntryProblem::Unreadable,
          "a text entry is read or unreadable, nothing else", shown);
  Require(text.problem == expected_text.problem && text.value == expected_text.value,
          "a text entry reads by the entry rules",
          shown + ": read \"" + Escaped(text.value) + "\" (" + NameOf(text.problem) +
              "), rules give \"" + Escaped(expected_text.value) + "\" (" +
              NameOf(expected_text.problem) + ")");
  return 0;
}
