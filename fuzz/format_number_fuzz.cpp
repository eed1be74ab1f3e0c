// FormatNumber on every 32-bit pattern that is a number:
// - at most 14 characters, the sign position first ("-" for a negative value, a blank
//   otherwise, negative zero included), then digits in plain or exponent notation;
// - the text is within half a unit of the seventh significant digit of the exact value (the
//   rounding to 16 digits that comes first may add at most half a unit of the sixteenth);
// - the program's own number reader reads the text back as that text rounded through double
//   to single precision, which lies within half a unit of the seventh digit and half a float
//   step of the value. (Not within half a unit alone: where the float step is wider than half
//   a unit, 67108904 is written 6.71089E+07, which reads back as 67108896.)
// Exact values are compared in extended precision, which holds every float exactly.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "console/entry_reader.h"
#include "console/format_number.h"
#include "fuzz/property.h"

namespace lumivant::fuzz {
namespace {

// E such that 10^(E-1) <= magnitude < 10^E.
int DecimalExponent(long double magnitude) {
  int exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  while (std::pow(10.0L, exponent - 1) > magnitude) --exponent;
  while (std::pow(10.0L, exponent) <= magnitude) ++exponent;
  return exponent;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Plain: digits with at most one point. Exponent: a digit, optionally a point and digits, then
// E, a sign and two digits.
bool IsNumberText(const std::string& digits) {
  const std::size_t letter = digits.find('E');
  const std::string mantissa = digits.substr(0, letter);
  if (mantissa.empty() || mantissa.find_first_not_of("0123456789.") != std::string::npos ||
      mantissa.find('.') != mantissa.rfind('.') || mantissa == ".") {
    return false;
  }
  if (letter == std::string::npos) return true;
  const std::string exponent = digits.substr(letter + 1);
  return IsDigit(mantissa[0]) && (mantissa.size() == 1 || mantissa[1] == '.') &&
         exponent.size() == 3 && (exponent[0] == '+' || exponent[0] == '-') &&
         IsDigit(exponent[1]) && IsDigit(exponent[2]);
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumivant;
  using namespace lumivant::fuzz;
  if (size < 4) return 0;
  std::uint32_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const float value = std::bit_cast<float>(bits);
  if (!std::isfinite(value)) return 0;

  const std::string text = FormatNumber(value);
  const std::string shown = "value bits " + std::to_string(bits) + " text \"" + text + "\"";
  Require(text.size() >= 2 && text.size() <= 14, "at most 14 characters", shown);
  Require(text[0] == (std::signbit(value) && value != 0 ? '-' : ' '), "the sign position first",
          shown);
  Require(IsNumberText(text.substr(1)), "digits in plain or exponent notation", shown);

  const long double exact = value;
  const long double written = std::strtold(text.c_str(), nullptr);
  if (value != 0) {
    const int exponent = DecimalExponent(std::fabs(exact));
    const long double bound =
        0.5L * std::pow(10.0L, exponent - 7) + 0.5L * std::pow(10.0L, exponent - 16);
    Require(std::fabs(written - exact) <= bound,
            "within half a unit of the seventh significant digit", shown);
  } else {
    Require(written == 0, "zero is written as zero", shown);
  }

  const NumberEntry read = ReadNumberEntry(text);
  Require(read.problem == EntryProblem::None, "the text reads as a number", shown);
  Require(read.value == static_cast<float>(static_cast<double>(written)),
          "the text reads back as its own value rounded to single precision",
          shown + " read as " + FormatNumber(read.value));
  if (value != 0) {
    const int exponent = DecimalExponent(std::fabs(exact));
    // The float spacing where the text lies: either side of the value read, which differ at a
    // power of two.
    const long double read_value = read.value;
    const long double float_step = std::max(
        std::fabs(std::nextafter(read.value, std::numeric_limits<float>::infinity()) - read_value),
        std::fabs(std::nextafter(read.value, -std::numeric_limits<float>::infinity()) -
                  read_value));
    Require(std::fabs(read.value - exact) <= 0.5L * std::pow(10.0L, exponent - 7) +
                                                 0.5L * std::pow(10.0L, exponent - 16) +
                                                 0.5L * float_step,
            "read back within half a unit of the seventh digit and half a float step", shown);
  }
  return 0;
}
