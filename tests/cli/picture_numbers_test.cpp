/*
 * Checks two ways of writing a single as text for the pictures, one with three significant digits
 * and one with the charts' digits.
 */
#include "cli/picture_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace lumivant {
namespace {

// The numbers of the pictures. The 3-digit texts come from tools/derive_chart_cases.py (the
// exact value of the single, rounded ties to even).
TEST(PictureNumbersTest, ThreeSignificantDigits) {
  struct DigitsCase {
    float value;
    const char* text;
  };
  // 9.995f is stored as 9.99499989, so it goes down to 9.99, while 999.5f is exact and its tie
  // goes to the even 1000. In 99950 the carry gives 100000, still written without an exponent.
  const DigitsCase cases[] = {
      {47.74648f, "47.7"},    {1879.783f, "1880"},   {0.2978555f, "0.298"}, {2.5f, "2.5"},
      {0.0155f, "0.0155"},    {9.995f, "9.99"},      {0.0009995f, "0.001"}, {0.00045f, "4.5E-04"},
      {12345678, "1.23E+07"}, {-0.0456f, "-0.0456"}, {1.005f, "1"},         {0, "0"},
      {999.5f, "1000"},       {99950, "100000"},     {9999999, "1E+07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ThreeSignificantDigits(c.value), c.text);
  }
}

TEST(PictureNumbersTest, TheChartsDigitsWithALeadingZero) {
  struct DigitsCase {
    float value;
    const char* text;
  };
  // 12345678 keeps seven digits and becomes 1.234568E+07.
  const DigitsCase cases[] = {
      {0.2f, "0.2"}, {0.03f, "0.03"}, {-0.5f, "-0.5"},      {112.7992f, "112.7992"},
      {0, "0"},      {-8, "-8"},      {1.5e-7f, "1.5E-07"}, {12345678, "1.234568E+07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PictureDigits(c.value), c.text);
  }
}

}  // namespace
}  // namespace lumivant
