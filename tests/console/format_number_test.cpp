#include "console/format_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/format_number_reference.h"

namespace lumivant {
namespace {

struct FormatCase {
  float value;
  const char* text;
};

TEST(FormatNumberTest, WorkedTable) {
  const FormatCase cases[] = {
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {25.4f, " 25.4"},
      {123.4567f, " 123.4567"},
      {1234.5678f, " 1234.568"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {8388607.5f, " 8388608"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {1.9999999f, " 2"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {0.001f, " .001"},
      {0.0123456f, " .0123456"},
      {0.01234567f, " 1.234567E-02"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.00000001f, " 1E-08"},
      {0.0005817765f, " 5.817765E-04"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

// Values on both sides of each rounding and notation boundary.
TEST(FormatNumberTest, Boundaries) {
  const FormatCase cases[] = {
      // Seven digits before the point, then exponent notation: 9999999 and 10000000 are
      // neighbours.
      {9999998.0f, " 9999998"},
      {9999999.0f, " 9999999"},
      {-9999999.0f, "-9999999"},
      {10000000.0f, " 1E+07"},
      {-10000000.0f, "-1E+07"},
      {10000001.0f, " 1E+07"},
      {10000004.0f, " 1E+07"},
      {12345670.0f, " 1.234567E+07"},
      {1e9f, " 1E+09"},
      {1e10f, " 1E+10"},
      // The largest value below 10^6 has an eighth digit of 3; its neighbour is 10^6.
      {999999.9375f, " 999999.9"},
      {1000000.0f, " 1000000"},
      // The eighth digit alone decides, and an exact 5 rounds away from zero.
      {1000000.4375f, " 1000000"},
      {1000000.5f, " 1000001"},
      {12345674.0f, " 1.234567E+07"},
      {12345675.0f, " 1.234568E+07"},
      {-12345675.0f, "-1.234568E+07"},
      {10000005.0f, " 1.000001E+07"},
      {16777215.0f, " 1.677722E+07"},
      {0.12109375f, " .1210938"},
      // Carrying through seven 9s gives the next power of ten, with a shorter text.
      {0.000001f, " .000001"},  // stored as 9.9999999747...E-07
      {0.99999994f, " .9999999"},
      // The floats nearest a seven-digit tie: an eighth digit 4 followed by seven 9s, and
      // a 5 followed by seven 0s. No float has eight 9s behind a 4, so rounding to 16 digits
      // first never moves a result across a tie.
      {std::bit_cast<float>(0x7F12A415u), " 1.949192E+38"},  // 1.9491924999999991E+38
      {std::bit_cast<float>(0x36AFC14Fu), " 5.23791E-06"},   // 5.2379104999999981E-06
      {std::bit_cast<float>(0x7D7B904Fu), " 2.08991E+37"},   // 2.0899095000000099E+37
      {std::bit_cast<float>(0x38113975u), " 3.462421E-05"},  // 3.4624205000000075E-05
      // The last digit at most seven places after the point.
      {0.1234567f, " .1234567"},
      {0.0234375f, " .0234375"},
      {0.01171875f, " 1.171875E-02"},
      {0.0000015f, " .0000015"},
      {0.00000155f, " 1.55E-06"},
      {0.0000009f, " .0000009"},
      {0.00000095f, " 9.5E-07"},
      {-0.00000095f, "-9.5E-07"},
      // 1E-07 is always written plainly; its lower neighbour is not.
      {0.0000001f, " .0000001"},              // 1.0000000117E-07
      {0.000000099999997f, " 9.999999E-08"},  // 9.9999994063E-08
      {0.00000009999999f, " 9.999999E-08"},
      {0.00000009999f, " 9.999E-08"},
      {-0.0000001f, "-.0000001"},
      // Where normal values end and denormal ones begin.
      {std::numeric_limits<float>::min(), " 1.175494E-38"},
      {std::bit_cast<float>(0x007FFFFFu), " 1.175494E-38"},
      {std::bit_cast<float>(0x00000002u), " 2.802597E-45"},
      {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
      {-std::numeric_limits<float>::max(), "-3.402823E+38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value), c.text);
  }
}

// The text of a value built another way: the C library's exact decimal digits, rounded as
// integers, first to 16 digits by the 17th, then to 7 by the 8th.
std::string ReferenceText(float value) {
  if (value == 0) return " 0";
  char exact[128];
  std::snprintf(exact, sizeof exact, "%.60e", static_cast<double>(std::fabs(value)));

  std::uint64_t sixteen = 0;
  int seventeenth = 0;
  int digits_read = 0;
  const char* p = exact;
  for (; *p != 'e'; ++p) {
    if (*p == '.') continue;
    if (digits_read < 16) {
      sixteen = sixteen * 10 + static_cast<std::uint64_t>(*p - '0');
    } else if (digits_read == 16) {
      seventeenth = *p - '0';
    }
    ++digits_read;
  }
  int exponent = std::atoi(p + 1) + 1;  // value = 0.d1 d2 ... x 10^exponent

  if (seventeenth >= 5) ++sixteen;
  if (sixteen == 10'000'000'000'000'000) {
    sixteen /= 10;
    ++exponent;
  }
  std::uint64_t seven = sixteen / 1'000'000'000;
  if ((sixteen / 100'000'000) % 10 >= 5) ++seven;
  if (seven == 10'000'000) {
    seven /= 10;
    ++exponent;
  }
  std::string digits = std::to_string(seven);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int n = static_cast<int>(digits.size());

  std::string text = std::signbit(value) ? "-" : " ";
  if (exponent <= 7 && exponent - n >= -7) {
    if (exponent >= n) {
      text += digits + std::string(static_cast<std::size_t>(exponent - n), '0');
    } else if (exponent > 0) {
      text += digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
              digits.substr(static_cast<std::size_t>(exponent));
    } else {
      text += "." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    return text;
  }
  text += digits.substr(0, 1);
  if (n > 1) text += "." + digits.substr(1);
  char power[16];
  std::snprintf(power, sizeof power, "E%c%02d", exponent >= 1 ? '+' : '-', std::abs(exponent - 1));
  return text + power;
}

void ExpectAgreesWithReference(std::uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  const std::string expected = ReferenceText(value);
  const std::string actual = FormatNumber(value);
  if (actual != expected) {
    ADD_FAILURE() << "bits 0x" << std::hex << bits << ": " << actual << " != " << expected;
  }
}

TEST(FormatNumberTest, ReferenceAgreesWithTheWorkedTable) {
  // The reference is only worth comparing with if it gives the known texts.
  const FormatCase cases[] = {
      {8388607.5f, " 8388608"},  {0.01234567f, " 1.234567E-02"},
      {0.0123456f, " .0123456"}, {1.9999999f, " 2"},
      {25.4f, " 25.4"},          {0.00000015f, " 1.5E-07"},
      {10000000.0f, " 1E+07"},   {-0.5f, "-.5"},
      {0.0000001f, " .0000001"}, {std::numeric_limits<float>::max(), " 3.402823E+38"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReferenceText(c.value), c.text);
  }
}

// Every 997th bit pattern from the smallest denormal to the largest finite value; the negative
// values are taken half a step apart from the positive ones.
constexpr std::uint32_t kLargestFinite = 0x7F7FFFFFu;
constexpr std::uint32_t kSign = 0x80000000u;

TEST(FormatNumberTest, AgreesWithTheReferenceOverThePositiveRange) {
  for (std::uint32_t bits = 1; bits <= kLargestFinite; bits += 997) ExpectAgreesWithReference(bits);
}

TEST(FormatNumberTest, AgreesWithTheReferenceOverTheNegativeRange) {
  for (std::uint32_t bits = 499; bits <= kLargestFinite; bits += 997) {
    ExpectAgreesWithReference(bits | kSign);
  }
}

TEST(FormatNumberTest, AgreesWithTheReferenceAroundEachPowerOfTen) {
  for (int power = -45; power <= 38; ++power) {
    const float nearest = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
    const auto centre = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(nearest));
    for (std::int64_t bits = centre - 64; bits <= centre + 64; ++bits) {
      if (bits < 1 || bits > kLargestFinite) continue;
      ExpectAgreesWithReference(static_cast<std::uint32_t>(bits));
      ExpectAgreesWithReference(static_cast<std::uint32_t>(bits) | kSign);
    }
  }
}

// The long way (every digit of the exact value, then the roundings) over many bit patterns at
// once: the count of differing texts, with the first few of them told.
void ExpectAsTheLongWay(const std::vector<std::uint32_t>& patterns) {
  int mismatches = 0;
  for (const std::uint32_t bits : patterns) {
    const float value = std::bit_cast<float>(bits);
    const std::string expected = testing::ReferenceFormatNumber(value);
    const std::string actual = FormatNumber(value);
    if (actual == expected) continue;
    if (++mismatches <= 10) {
      ADD_FAILURE() << "bits 0x" << std::hex << bits << ": " << actual << " != " << expected;
    }
  }
  EXPECT_EQ(mismatches, 0) << "of " << patterns.size() << " bit patterns";
}

// The bit patterns of the floats nearest the decimal `text` ("9.9999995e-12"), `spread` steps
// either side of it included, each with both signs.
void AddAround(std::vector<std::uint32_t>& patterns, const std::string& text, int spread) {
  const auto centre =
      static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)));
  for (std::int64_t bits = centre - spread; bits <= centre + spread; ++bits) {
    if (bits < 0 || bits > kLargestFinite) continue;
    patterns.push_back(static_cast<std::uint32_t>(bits));
    patterns.push_back(static_cast<std::uint32_t>(bits) | kSign);
  }
}

TEST(FormatNumberTest, AgreesWithTheLongWayOverEveryEdgeClass) {
  std::vector<std::uint32_t> patterns = {
      0,           kSign,                                  // zeros
      0x7F800000u, 0xFF800000u,                            // infinities
      0x7F800001u, 0x7FC00000u, 0x7FFFFFFFu, 0xFFC00000u,  // NaNs
  };
  // The smallest and largest denormals, and each power of two among them with its neighbours.
  for (std::uint32_t bits = 1; bits <= 4096; ++bits) patterns.push_back(bits);
  for (std::uint32_t bits = 0x7FFFFFu - 4096; bits <= 0x7FFFFFu; ++bits) patterns.push_back(bits);
  for (int bit = 0; bit < 23; ++bit) {
    for (std::uint32_t bits = (1u << bit) - 1; bits <= (1u << bit) + 1; ++bits) {
      patterns.push_back(bits);
    }
  }
  // The smallest and largest significands of every binary exponent (a power of two's exact
  // digits end in a 5).
  for (std::uint32_t biased = 1; biased <= 254; ++biased) {
    for (const std::uint32_t significand : {0u, 1u, 2u, 0x7FFFFDu, 0x7FFFFEu, 0x7FFFFFu}) {
      patterns.push_back(biased << 23 | significand);
    }
  }
  for (int power = -46; power <= 39; ++power) {
    const std::string exponent = "e" + std::to_string(power);
    AddAround(patterns, "1" + exponent, 64);                  // each power of ten
    AddAround(patterns, "9.9999995" + exponent, 64);          // rounds up to the next one
    AddAround(patterns, "9.9999999999999995" + exponent, 8);  // the same at 16 digits
    AddAround(patterns, "9.9999994999999999" + exponent, 8);
  }
  // Halfway cases: the floats nearest a 5 in the eighth or the seventeenth digit, random digits
  // before it.
  std::mt19937_64 generator(20260101);
  std::uniform_int_distribution<std::uint64_t> seven(1'000'000, 9'999'999);
  std::uniform_int_distribution<std::uint64_t> sixteen(1'000'000'000'000'000,
                                                       9'999'999'999'999'999);
  for (int power = -45; power <= 38; ++power) {
    for (int i = 0; i < 50; ++i) {
      const std::string exponent = "e" + std::to_string(power - 7);
      AddAround(patterns, std::to_string(seven(generator)) + ".5" + exponent, 2);
      const std::string late_exponent = "e" + std::to_string(power - 16);
      AddAround(patterns, std::to_string(sixteen(generator)) + ".5" + late_exponent, 2);
    }
  }
  for (const std::uint32_t bits : std::vector<std::uint32_t>(patterns)) {
    patterns.push_back(bits ^ kSign);
  }
  ExpectAsTheLongWay(patterns);
}

// Under the sanitizers every call is several times slower: a tenth of the patterns there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr int kRandomPatterns = 1'000'000;
#else
constexpr int kRandomPatterns = 10'000'000;
#endif

TEST(FormatNumberTest, AgreesWithTheLongWayOverRandomBitPatterns) {
  std::mt19937 generator(20260102);
  std::vector<std::uint32_t> patterns(kRandomPatterns);
  for (std::uint32_t& bits : patterns) bits = static_cast<std::uint32_t>(generator());
  ExpectAsTheLongWay(patterns);
}

}  // namespace
}  // namespace lumivant
