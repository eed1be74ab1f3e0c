#include "flash/light_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/error.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::RaisedCode;

struct FormulaCase {
  const char* name;
  float first;   // guide number, or light value
  float second;  // film speed
  float result;  // when no error
  std::optional<int> error;
};

TEST(LightValueTest, GuideNumberSquaredOverFilmSpeed) {
  const FormulaCase cases[] = {
      {"80 at 100", 80, 100, 64, std::nullopt},
      {"40 at 25", 40, 25, 64, std::nullopt},
      {"a guide number of 0", 0, 100, 0, std::nullopt},
      // Shown with its minus sign; only its square root fails later.
      {"a negative film speed", 80, -100, -64, std::nullopt},
      // The square is not rounded to single precision, where it would be infinite.
      {"square beyond the single range", 1e20f, 1e10f, 1e30f, std::nullopt},
      {"a film speed of 0", 80, 0, 0, kDivisionByZero},
      {"0 over 0", 0, 0, 0, kOverflow},
      {"a quotient beyond the single range", 1e30f, 1e-10f, 0, kOverflow},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedCode([&] { LightValue(c.first, c.second); }), c.error);
    if (!c.error) {
      EXPECT_EQ(LightValue(c.first, c.second), c.result);
    }
  }
}

TEST(LightValueTest, GuideNumberAtAFilmSpeed) {
  const FormulaCase cases[] = {
      {"64 at 400", 64, 400, 160, std::nullopt},
      // sqrt(12800) = 113.13708498..., rounded once to single precision.
      {"128 at 100", 128, 100, 113.137085f, std::nullopt},
      {"a film speed of 0", 64, 0, 0, std::nullopt},
      {"a light value of 0 at a negative film speed", 0, -100, 0, std::nullopt},
      // The product is not rounded to single precision, where it would be infinite.
      {"product beyond the single range", 3e38f, 4, 3.4641016e19f, std::nullopt},
      {"a negative light value", -64, 100, 0, kIllegalFunctionCall},
      {"a negative film speed", 64, -100, 0, kIllegalFunctionCall},
  };
  for (const FormulaCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedCode([&] { GuideNumberAt(c.first, c.second); }), c.error);
    if (!c.error) {
      EXPECT_EQ(GuideNumberAt(c.first, c.second), c.result);
    }
  }
}

}  // namespace
}  // namespace lumivant
