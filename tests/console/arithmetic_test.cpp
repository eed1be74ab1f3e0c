/*
 * Checks the arithmetic that works in Extended and is rounded to a single by Store, with the
 * errors that Store, Divide and SquareRoot raise in place of an infinity or a NaN. RaisedCode runs
 * a lambda and gives the code of the error it raised, to be compared with the constants whose
 * texts the last test checks.
 */
#include "console/arithmetic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/error.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::RaisedCode;

// This is 2^128 - 2^104, and a unit in its last place is 2^104, which is why the overflow point
// below adds 2^103.
constexpr float kLargest = std::numeric_limits<float>::max();
// Half a unit in the last place of the largest float: from there on a value rounds to infinity.
const Extended kOverflowPoint = Extended{kLargest} + ScaleByPowerOfTwo(1, 103);

TEST(StoreTest, RoundsOnceToNearest) {
  // 1 + 2^-24 lies halfway between 1 and the next float: the tie goes to the even one, 1.
  EXPECT_EQ(Store(1 + ScaleByPowerOfTwo(1, -24)), 1.0f);
  // A hair above the halfway point rounds up; a double rounding through double would not.
  EXPECT_EQ(Store(1 + ScaleByPowerOfTwo(1, -24) + ScaleByPowerOfTwo(1, -60)),
            std::nextafter(1.0f, 2.0f));
  EXPECT_EQ(Store(Extended{1} / 3), 1.0f / 3.0f);
}

TEST(StoreTest, OverflowAtTheEdgeOfTheSingleRange) {
  // A double has steps of 2^75 just below 2^128, so taking off 2^70 is felt only if Store works on
  // the Extended value itself.
  EXPECT_EQ(Store(kOverflowPoint - ScaleByPowerOfTwo(1, 70)), kLargest);
  EXPECT_EQ(Store(-(kOverflowPoint - ScaleByPowerOfTwo(1, 70))), -kLargest);
  EXPECT_EQ(RaisedCode([] { Store(kOverflowPoint); }), kOverflow);
  EXPECT_EQ(RaisedCode([] { Store(-kOverflowPoint); }), kOverflow);
  EXPECT_EQ(RaisedCode([] { Store(std::numeric_limits<Extended>::infinity()); }), kOverflow);
  EXPECT_EQ(RaisedCode([] { Store(std::numeric_limits<Extended>::quiet_NaN()); }), kOverflow);
}

TEST(StoreTest, UnderflowIsSilent) {
  EXPECT_EQ(Store(ScaleByPowerOfTwo(1, -149)), std::numeric_limits<float>::denorm_min());
  // A quarter of the smallest denormal, so it rounds to zero without an error.
  EXPECT_EQ(Store(ScaleByPowerOfTwo(1, -151)), 0.0f);
  EXPECT_EQ(Store(-ScaleByPowerOfTwo(1, -200)), 0.0f);
}

TEST(DivideTest, ZeroDivisorsRaiseTheirErrors) {
  EXPECT_EQ(RaisedCode([] { Divide(1, 0); }), kDivisionByZero);
  EXPECT_EQ(RaisedCode([] { Divide(-3, 0); }), kDivisionByZero);
  EXPECT_EQ(RaisedCode([] { Divide(1, -Extended{0.0}); }), kDivisionByZero);
  // 0 / 0 has no value at all and raises Overflow, as Store does for a NaN.
  EXPECT_EQ(RaisedCode([] { Divide(0, 0); }), kOverflow);
  EXPECT_EQ(Divide(0, 5), 0);
  EXPECT_EQ(Divide(1, 4), Extended{0.25});
}

TEST(SquareRootTest, NegativeArgumentIsAnIllegalFunctionCall) {
  EXPECT_EQ(RaisedCode([] { SquareRoot(-1); }), kIllegalFunctionCall);
  // A double cannot hold a number this small and would make it a zero, so the sign must be tested
  // in Extended.
  EXPECT_EQ(RaisedCode([] { SquareRoot(-ScaleByPowerOfTwo(1, -16000)); }), kIllegalFunctionCall);
  EXPECT_EQ(SquareRoot(0), 0);
  EXPECT_EQ(SquareRoot(Extended{2.25}), Extended{1.5});
}

TEST(ErrorTest, CodesCarryTheirTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {kIllegalFunctionCall, "Illegal function call"},
      {kOverflow, "Overflow"},
      {kDivisionByZero, "Division by zero"},
      {kTypeMismatch, "Type mismatch"},
      {kDeviceTimeout, "Device timeout"},
      {kDeviceFault, "Device fault"},
      {kOutOfPaper, "Out of paper"},
      {kDeviceIoError, "Device I/O error"},
      {kDeviceUnavailable, "Device unavailable"},
      {kPermissionDenied, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorText(c.code), c.text);
    EXPECT_STREQ(Error(c.code).what(), c.text);
  }
}

}  // namespace
}  // namespace lumivant
