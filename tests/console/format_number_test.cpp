#include "console/format_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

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

}  // namespace
}  // namespace lumivant
