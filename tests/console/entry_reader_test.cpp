#include "console/entry_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <ios>
#include <limits>
#include <ostream>
#include <string>

namespace lumivant {

static void PrintTo(EntryProblem problem, std::ostream* out) {
  switch (problem) {
    case EntryProblem::None:
      *out << "None";
      break;
    case EntryProblem::Unreadable:
      *out << "Unreadable";
      break;
    case EntryProblem::Overflow:
      *out << "Overflow";
      break;
    case EntryProblem::TypeMismatch:
      *out << "TypeMismatch";
      break;
  }
}

namespace {

constexpr EntryProblem kNone = EntryProblem::None;
constexpr EntryProblem kUnreadable = EntryProblem::Unreadable;
constexpr EntryProblem kOverflow = EntryProblem::Overflow;
constexpr EntryProblem kTypeMismatch = EntryProblem::TypeMismatch;

const float kLargest = std::numeric_limits<float>::max();
const float kSmallestNormal = std::numeric_limits<float>::min();
const float kSmallestDenormal = std::numeric_limits<float>::denorm_min();
const float kLargestDenormal = std::nextafter(kSmallestNormal, 0.0f);
const float kAboveOne = std::nextafter(1.0f, 2.0f);

struct NumberCase {
  std::string_view entry;
  EntryProblem problem;
  float value = 0;  // compared bit for bit, when the entry reads
};

// The entry in quotes, with tabs and line feeds made visible.
std::string Visible(std::string_view entry) {
  std::string text = "\"";
  for (char c : entry) text += c == '\t' ? "\\t" : c == '\n' ? "\\n" : std::string(1, c);
  return text + "\"";
}

void ExpectNumbers(std::initializer_list<NumberCase> cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(Visible(c.entry));
    const NumberEntry read = ReadNumberEntry(c.entry);
    EXPECT_EQ(read.problem, c.problem);
    if (c.problem == kNone && read.problem == kNone) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(read.value), std::bit_cast<std::uint32_t>(c.value))
          << std::hexfloat << "read " << read.value << ", expected " << c.value;
    }
  }
}

TEST(ReadNumberEntryTest, DecimalNumbers) {
  ExpectNumbers({
      {"", kNone, 0},
      {"   ", kNone, 0},
      {" \t\n", kNone, 0},
      {"12", kNone, 12},
      {"\t\n 7", kNone, 7},
      {"-3", kNone, -3},
      {"+4", kNone, 4},
      {"0000012", kNone, 12},
      {"3.5", kNone, 3.5f},
      {".5", kNone, 0.5f},
      {"1.", kNone, 1},
      {"0.05", kNone, 0.05f},
      {"2.5e1", kNone, 25},
      {"2.5E+1", kNone, 25},
      {"2.5D1", kNone, 25},
      {"2.5d1", kNone, 25},
      {"250E-1", kNone, 25},
      {"250d-1", kNone, 25},
      {"1E", kNone, 1},
      {"1d", kNone, 1},
      {"1E+", kNone, 1},
      {"1E-", kNone, 1},
      // Without a digit before its exponent a number is 0, whatever the exponent.
      {".", kNone, 0},
      {"-", kNone, 0},
      {"+", kNone, 0},
      {"E5", kNone, 0},
      {"-E5", kNone, 0},
      {".e-3", kNone, 0},
      {"0E99999", kNone, 0},
      // The program has no negative zero.
      {"-0", kNone, 0},
      {"-0.0E3", kNone, 0},
  });
}

TEST(ReadNumberEntryTest, BlanksInsideADecimalNumberAreIgnored) {
  ExpectNumbers({
      {" 3 5 ", kNone, 35},
      {"1 2.5", kNone, 12.5f},
      {"- 1 . 5 E - 1", kNone, -0.15f},
      {"1 E 5", kNone, 100000},
      {"2\t5\n", kNone, 25},
      {"1E1 5", kNone, 1e15f},  // the blank is inside the exponent too
  });
}

TEST(ReadNumberEntryTest, HexadecimalAndOctal) {
  ExpectNumbers({
      {"&H10", kNone, 16},
      {"&h1f", kNone, 31},
      {"&H1E", kNone, 30},  // E is a digit here, not an exponent
      {" &H10 ", kNone, 16},
      {"&H", kNone, 0},
      {"&O17", kNone, 15},
      {"&o17", kNone, 15},
      {"&17", kNone, 15},
      {"&", kNone, 0},
      // Up to 16 bits: a 16-bit two's-complement integer.
      {"&H7FFF", kNone, 32767},
      {"&H8000", kNone, -32768},
      {"&HFFFF", kNone, -1},
      {"&H0000000000FFFF", kNone, -1},  // the value decides, not the number of digits
      {"&O77777", kNone, 32767},
      {"&O100000", kNone, -32768},
      {"&177777", kNone, -1},
      // Beyond 16 bits: a 32-bit two's-complement integer.
      {"&H10000", kNone, 65536},
      {"&H7FFFFFFF", kNone, 2147483648.0f},
      {"&H80000000", kNone, -2147483648.0f},
      {"&HFFFF0000", kNone, -65536},
      {"&HFFFFFFFF", kNone, -1},
      {"&O37777777777", kNone, -1},
      // Beyond 32 bits there is no integer to take.
      {"&H100000000", kOverflow},
      {"&H123456789ABCDEF0123", kOverflow},
      {"&O40000000000", kOverflow},
      // No blanks inside, only digits of the radix, no sign, point or exponent.
      {"&H 10", kUnreadable},
      {"&H1 0", kUnreadable},
      {"& H10", kUnreadable},
      {"&HG", kUnreadable},
      {"&O8", kUnreadable},
      {"&18", kUnreadable},
      {"&H1.5", kUnreadable},
      {"&H10E+1", kUnreadable},
      {"-&H10", kUnreadable},
      {"&H100000000x", kUnreadable},
  });
}

TEST(ReadNumberEntryTest, FirstEighteenSignificantDigitsMakeTheValue) {
  ExpectNumbers({
      {"123456789012345678", kNone, 123456789012345678.0f},
      {"1234567890123456789012345", kNone, 1.234567890123456789012345e24f},
      {"0.000000000000000000000000000000000000000000000000000000000001E60", kNone, 1},
      {"1.000000000000000000000000000000000000000000000", kNone, 1},
      {"100000000000000000000000000000000000000", kNone, 1e38f},
      // 1 + 2^-24 + 2^-53 = 1.0000000596046448864... rounds up to 1 + 2^-23 only from above.
      // Eighteen digits above it round up; a nineteenth digit above it is not used.
      {"1.00000005960464489", kNone, kAboveOne},
      {"1.000000059604644889", kNone, 1},
      {"1.000000059604644889999999", kNone, 1},
  });
}

TEST(ReadNumberEntryTest, RoundsToNearestSingleThroughDouble) {
  ExpectNumbers({
      {"0.1", kNone, 0.1f},
      {"25.4", kNone, 25.4f},
      {"-25.4", kNone, -25.4f},
      {"3.14159265358979323846", kNone, 3.14159265f},
      {"0.0005817765", kNone, 0.0005817765f},
      {"16777217", kNone, 16777216},  // halfway: to even
      {"16777219", kNone, 16777220},
      // Just above 1 + 2^-24, the halfway point between 1 and the next float, but by less
      // than half a double step: the double lands on the halfway point, which goes to even.
      {"1.00000005960464478", kNone, 1},
  });
}

TEST(ReadNumberEntryTest, SingleRange) {
  ExpectNumbers({
      {"3.4028235E+38", kNone, kLargest},
      {"-3.4028235E+38", kNone, -kLargest},
      {"340282346638528859811704183484516925440", kNone, kLargest},
      {"3.40282356E38", kNone, kLargest},
      {"3.4028236E38", kOverflow},
      {"-3.4028236E38", kOverflow},
      // Halfway between the largest float and 2^128 is 2^128 - 2^103 (the first entry, whose
      // first 18 digits fall just short of it). Short of it by less than half a double step, the
      // double is that halfway point, which rounds to infinity; further away it does not.
      {"340282356779733661637539395458142568448", kOverflow},
      {"3.4028235677973366E38", kOverflow},
      {"3.402823567797336E38", kNone, kLargest},
      {"1E38", kNone, 1e38f},
      {"1D38", kNone, 1e38f},
      {"1E39", kOverflow},
      {"-1E39", kOverflow},
      {"1E99999999999999999999", kOverflow},
      {"1.17549435E-38", kNone, kSmallestNormal},
      {"1.1754942E-38", kNone, kLargestDenormal},
      {"1E-45", kNone, kSmallestDenormal},
      {"1.401298E-45", kNone, kSmallestDenormal},
      {"-1E-45", kNone, -kSmallestDenormal},
      {"7.1E-46", kNone, kSmallestDenormal},
      {"7E-46", kNone, 0},  // less than half the smallest denormal
      {"-7E-46", kNone, 0},
      {"1E-50", kNone, 0},
      {"1E-99999999999999999999", kNone, 0},
  });
}

TEST(ReadNumberEntryTest, TypeMarks) {
  ExpectNumbers({
      {"7%", kNone, 7},
      {"7!", kNone, 7},
      {"7#", kNone, 7},
      {"7&", kNone, 7},
      {"7 % ", kNone, 7},
      {"7.5!", kNone, 7.5f},
      {"7.5#", kNone, 7.5f},
      {"1E3!", kNone, 1000},
      {"%", kNone, 0},
      {"7.5%", kTypeMismatch},
      {"7.0%", kTypeMismatch},
      {"7.%", kTypeMismatch},
      {"1E2%", kTypeMismatch},
      {"1E%", kTypeMismatch},
      {"7.5&", kTypeMismatch},
      {"1D2&", kTypeMismatch},
      {"32767%", kNone, 32767},
      {"-32768%", kNone, -32768},
      {"32768%", kTypeMismatch},
      {"-32769%", kTypeMismatch},
      {"000000000000000000000032767%", kNone, 32767},
      {"2147483647&", kNone, 2147483648.0f},
      {"-2147483648&", kNone, -2147483648.0f},
      {"2147483648&", kTypeMismatch},
      {"-2147483649&", kTypeMismatch},
      {"1234567890123456789&", kTypeMismatch},
      // After a hexadecimal or octal number the marks judge its integer value.
      {"&H10&", kNone, 16},
      {"&H10!", kNone, 16},
      {"&HFFFF%", kNone, -1},
      {"&H10000%", kTypeMismatch},
      {"&HFFFFFFFF&", kNone, -1},
      {"&H100000000&", kTypeMismatch},
      {"&H100000000!", kOverflow},
      {"1E39!", kOverflow},
      {"1E39#", kOverflow},
      {"1E39%", kTypeMismatch},
      {"7%%", kUnreadable},
      {"7!%", kUnreadable},
  });
}

TEST(ReadNumberEntryTest, AnythingAfterTheNumberMakesItUnreadable) {
  ExpectNumbers({
      {"12abc", kUnreadable},
      {"--3", kUnreadable},
      {"+-3", kUnreadable},
      {"- -3", kUnreadable},
      {"1,5", kUnreadable},
      {"1, 5", kUnreadable},
      {"1,", kUnreadable},
      {",", kUnreadable},
      {"3 5 x", kUnreadable},
      {"1.2.3", kUnreadable},
      {"1E5.5", kUnreadable},
      {"1E5E5", kUnreadable},
      {"1E+-5", kUnreadable},
      {"abc", kUnreadable},
      {"0x10", kUnreadable},
      {"12&H10", kUnreadable},
      {"$5", kUnreadable},
      {"5\r", kUnreadable},
      {std::string_view("5\0", 2), kUnreadable},
  });
}

// The entry is judged as it is written: a misused mark is reported even when rubbish follows;
// a value out of range only when the entry is otherwise well formed.
TEST(ReadNumberEntryTest, OrderOfTheChecks) {
  ExpectNumbers({
      {"7.5%abc", kTypeMismatch},
      {"7.5%,3", kTypeMismatch},
      {"7%abc", kUnreadable},
      {"1E39abc", kUnreadable},
      {"1E39,5", kUnreadable},
      {"1E39%", kTypeMismatch},
  });
}

TEST(ReadNumberEntryTest, EveryDigitOfALongEntryCountsForTheMagnitude) {
  const std::string nines_38(38, '9');
  const std::string nines_39(39, '9');
  const std::string nines_255(255, '9');
  const std::string point_zeros_254 = "." + std::string(254, '0');
  const std::string point_zeros_40_14 = "." + std::string(40, '0') + "14E-4";  // 1.4E-45
  ExpectNumbers({
      {nines_38, kNone, 1e38f},
      {nines_39, kOverflow},
      {nines_255, kOverflow},
      {point_zeros_254, kNone, 0},
      {point_zeros_40_14, kNone, kSmallestDenormal},
  });
}

struct TextCase {
  std::string_view entry;
  EntryProblem problem;
  std::string_view value = "";
};

TEST(ReadTextEntryTest, Texts) {
  const TextCase cases[] = {
      {"", kNone, ""},
      {"   ", kNone, ""},
      {"main flash", kNone, "main flash"},
      {"  main flash ", kNone, "main flash"},
      {"\t\nlead", kNone, "lead"},
      {"12abc", kNone, "12abc"},
      {"a\"b\"c", kNone, "a\"b\"c"},  // only a leading quote opens a quoted text
      {"main flash, left side", kUnreadable},
      {"abc,", kUnreadable},
      {",", kUnreadable},
      // Inside quotes, commas and blanks belong to the text.
      {"\"main flash, left side\"", kNone, "main flash, left side"},
      {"\"  main flash \"", kNone, "  main flash "},
      {"  \"quoted\"  ", kNone, "quoted"},
      {"\"open to the end, \"", kNone, "open to the end, "},
      {"\"open to the end, ", kNone, "open to the end, "},
      {"\"\"", kNone, ""},
      {"\"", kNone, ""},
      {"\"abc\"x", kUnreadable},
      {"\"abc\" x", kUnreadable},
      {"\"abc\",def", kUnreadable},
      {"\"abc\",", kUnreadable},
      {"\"abc\"\"", kUnreadable},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(Visible(c.entry));
    const TextEntry read = ReadTextEntry(c.entry);
    EXPECT_EQ(read.problem, c.problem);
    if (c.problem == kNone) {
      EXPECT_EQ(read.value, c.value);
    }
  }
}

}  // namespace
}  // namespace lumivant
