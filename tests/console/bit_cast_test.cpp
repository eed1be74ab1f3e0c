/*
 * Checks that BitCast carries a value's bits unchanged between types of equal size, at compile
 * time for two constants and at run time against std::memcpy.
 */
#include "console/bit_cast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace lumivant {
namespace {

// The constants fixed by their bits are read at compile time.
static_assert(BitCast<float>(0x3F800000u) == 1.0f);
// The sign bit is 1 and the exponent field of 2.0 is 0x400, which together make the leading 0xC00.
static_assert(BitCast<std::uint64_t>(-2.0) == 0xC000000000000000u);

TEST(BitCastTest, GivesTheBitsAsCopiedOneByOne) {
  const float floats[] = {0.0f,
                          -0.0f,
                          1.8f,
                          25.4f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  for (const float value : floats) {
    SCOPED_TRACE(value);
    std::uint32_t copied = 0;
    std::memcpy(&copied, &value, sizeof copied);
    EXPECT_EQ(BitCast<std::uint32_t>(value), copied);
    // The way back is compared as bits, because -0.0f equals 0.0f as a number and a lost sign
    // would pass unseen.
    EXPECT_EQ(BitCast<std::uint32_t>(BitCast<float>(copied)), copied);
  }
  const double doubles[] = {0.1, -1e300, std::numeric_limits<double>::denorm_min()};
  for (const double value : doubles) {
    SCOPED_TRACE(value);
    std::uint64_t copied = 0;
    std::memcpy(&copied, &value, sizeof copied);
    EXPECT_EQ(BitCast<std::uint64_t>(value), copied);
    EXPECT_EQ(BitCast<double>(copied), value);
  }
}

}  // namespace
}  // namespace lumivant
