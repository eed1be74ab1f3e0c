#include "console/entry_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "console/arithmetic.h"

namespace lumivant {
namespace {

// Only the first significant digits of a decimal entry make its value; the rest give magnitude.
constexpr int kSignificantDigits = 18;

// Decimal exponents (of the leading digit) beyond which no digits can bring a value back into
// the single range: above, it overflows; below, it rounds to 0. Inside them the value is always
// finite and normal in extended precision, so the rounding chain alone decides.
constexpr std::int64_t kLargestDecimalExponent = 40;
constexpr std::int64_t kSmallestDecimalExponent = -50;

// Keeps a written exponent finite however many digits it has; far beyond both limits above.
constexpr std::int64_t kExponentCap = 100000;

constexpr std::uint64_t kLargestRadixValue = 0xFFFFFFFF;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}
bool IsTypeMark(char c) {
  return c == '!' || c == '#' || c == '%' || c == '&';
}

// The digit value of c in the given radix, or -1.
int RadixDigit(char c, int radix) {
  int digit = -1;
  if (IsDigit(c)) digit = c - '0';
  if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
  return digit < radix ? digit : -1;
}

// Walks an entry one character at a time; past the end it sees '\0', which nothing accepts.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  void Advance() { ++pos_; }
  char Take() { return AtEnd() ? '\0' : text_[pos_++]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
  }
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A number as written: its value, and what the type marks need to know of how it was written.
struct WrittenNumber {
  // Infinite when the number is beyond every range it could be stored in.
  Extended value = 0;
  // The exact value of a number written as an integer (no point, no exponent) that fits 64 bits.
  std::optional<std::int64_t> integer;
};

// &H hexadecimal, &O or a lone & octal, with the cursor on the '&'. The digits follow at once;
// a blank ends the number.
WrittenNumber ReadRadixNumber(Cursor& cursor) {
  cursor.Advance();
  int radix = 8;
  if (cursor.Peek() == 'H' || cursor.Peek() == 'h') {
    radix = 16;
    cursor.Advance();
  } else if (cursor.Peek() == 'O' || cursor.Peek() == 'o') {
    cursor.Advance();
  }
  std::uint64_t magnitude = 0;
  bool too_large = false;
  for (int digit; (digit = RadixDigit(cursor.Peek(), radix)) >= 0; cursor.Advance()) {
    if (too_large) continue;  // the digits still belong to the number
    magnitude = magnitude * radix + digit;
    too_large = magnitude > kLargestRadixValue;
  }
  if (too_large) return {std::numeric_limits<Extended>::infinity(), std::nullopt};
  // Such a number names a bit pattern: of 16 bits when it fits, otherwise of 32, taken signed.
  const std::int64_t value = magnitude <= 0xFFFF
                                 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(magnitude))
                                 : static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  return {static_cast<Extended>(value), value};
}

// The digits of an exponent, blanks among them skipped; a letter without digits gives 0.
std::int64_t ReadExponentDigits(Cursor& cursor) {
  std::int64_t exponent = 0;
  for (cursor.SkipBlanks(); IsDigit(cursor.Peek()); cursor.SkipBlanks()) {
    const int digit = cursor.Take() - '0';
    if (exponent < kExponentCap) exponent = exponent * 10 + digit;
  }
  return exponent;
}

// Sign, digits with at most one point, and an exponent (E or D, a sign, digits); blanks anywhere
// among them are ignored. A number without digits is 0.
WrittenNumber ReadDecimalNumber(Cursor& cursor) {
  bool negative = false;
  if (cursor.Peek() == '+' || cursor.Peek() == '-') negative = cursor.Take() == '-';

  std::uint64_t significand = 0;
  int significant_digits = 0;
  std::int64_t scale = 0;  // the value is significand * 10^(scale + written exponent)
  bool point = false;
  for (cursor.SkipBlanks();; cursor.SkipBlanks()) {
    const char c = cursor.Peek();
    if (c == '.' && !point) {
      point = true;
    } else if (IsDigit(c)) {
      const int digit = c - '0';
      if (significand == 0 && digit == 0) {
        if (point) --scale;  // a leading zero only places the point
      } else if (significant_digits < kSignificantDigits) {
        significand = significand * 10 + digit;
        ++significant_digits;
        if (point) --scale;
      } else if (!point) {
        ++scale;  // beyond the used digits, only the magnitude counts
      }
    } else {
      break;
    }
    cursor.Advance();
  }

  bool exponent_written = false;
  if (IsExponentLetter(cursor.Peek())) {
    exponent_written = true;
    cursor.Advance();
    cursor.SkipBlanks();
    bool exponent_negative = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') exponent_negative = cursor.Take() == '-';
    const std::int64_t exponent = ReadExponentDigits(cursor);
    scale += exponent_negative ? -exponent : exponent;
  }

  WrittenNumber number;
  if (!point && !exponent_written && scale == 0) {
    const auto magnitude = static_cast<std::int64_t>(significand);
    number.integer = negative ? -magnitude : magnitude;
  }
  if (significand == 0) return number;

  const std::int64_t leading_exponent = scale + significant_digits - 1;
  if (leading_exponent > kLargestDecimalExponent) {
    number.value = std::numeric_limits<Extended>::infinity();
  } else if (leading_exponent >= kSmallestDecimalExponent) {
    number.value = DecimalValue(significand, scale);
  }
  if (negative) number.value = -number.value;
  return number;
}

// Whether a type mark fits the number it follows.
bool MarkFits(char mark, const WrittenNumber& number) {
  switch (mark) {
    case '%':
      return number.integer && *number.integer >= std::numeric_limits<std::int16_t>::min() &&
             *number.integer <= std::numeric_limits<std::int16_t>::max();
    case '&':
      return number.integer && *number.integer >= std::numeric_limits<std::int32_t>::min() &&
             *number.integer <= std::numeric_limits<std::int32_t>::max();
    default:
      return true;
  }
}

// The stored value: extended, then double, then single precision, each rounded to nearest.
NumberEntry StoreEntry(Extended value) {
  const double in_double = static_cast<double>(value);
  const float in_single = static_cast<float>(in_double);
  if (std::isinf(in_single)) return {EntryProblem::Overflow, 0};
  // The program's numbers have no negative zero: "-0" and "-1E-50" read as plain 0.
  return {EntryProblem::None, in_single == 0 ? 0.0f : in_single};
}

}  // namespace

// The entry is judged in the order it is written: a misused type mark is reported even when
// rubbish follows it; rubbish anywhere makes the entry unreadable; only a well-formed entry can
// overflow.
NumberEntry ReadNumberEntry(std::string_view entry) {
  Cursor cursor(entry);
  cursor.SkipBlanks();
  const WrittenNumber number =
      cursor.Peek() == '&' ? ReadRadixNumber(cursor) : ReadDecimalNumber(cursor);
  cursor.SkipBlanks();
  if (IsTypeMark(cursor.Peek())) {
    if (!MarkFits(cursor.Take(), number)) return {EntryProblem::TypeMismatch, 0};
    cursor.SkipBlanks();
  }
  if (!cursor.AtEnd()) return {EntryProblem::Unreadable, 0};
  return StoreEntry(number.value);
}

TextEntry ReadTextEntry(std::string_view entry) {
  Cursor cursor(entry);
  cursor.SkipBlanks();
  const std::string_view rest = cursor.Rest();
  if (cursor.Peek() == '"') {
    const std::size_t closing = rest.find('"', 1);
    if (closing == std::string_view::npos) return {EntryProblem::None, std::string(rest.substr(1))};
    Cursor after(rest.substr(closing + 1));
    after.SkipBlanks();
    if (!after.AtEnd()) return {EntryProblem::Unreadable, {}};
    return {EntryProblem::None, std::string(rest.substr(1, closing - 1))};
  }
  // A comma would start a second item, and a text entry holds one.
  if (rest.find(',') != std::string_view::npos) return {EntryProblem::Unreadable, {}};
  const std::size_t last = rest.find_last_not_of(' ');
  return {EntryProblem::None,
          std::string(rest.substr(0, last == std::string_view::npos ? 0 : last + 1))};
}

}  // namespace lumivant
