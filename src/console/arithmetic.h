#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "console/portable_extended.h"

namespace lumivant {

// Expressions are evaluated with a 64-bit significand, rounding to nearest; stored values are
// single precision. Every store goes through Store, so that a reader sees each rounding.
// Where long double is the x87 extended format it is the type; elsewhere, or when the build
// asks for it, a type of the program's own that rounds exactly alike.
#ifdef LUMIVANT_PORTABLE_EXTENDED
inline constexpr bool kPortableExtended = true;
#else
inline constexpr bool kPortableExtended = std::numeric_limits<long double>::digits != 64;
#endif
using Extended = std::conditional_t<kPortableExtended, PortableExtended, long double>;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "expressions need a type with a 64-bit significand");

// Rounds once to single precision. A result beyond the single range raises "Overflow";
// a result too small becomes 0 or a denormal without an error.
float Store(Extended value);

// dividend / divisor: "Division by zero" for a non-zero value over zero, "Overflow" for 0 / 0.
Extended Divide(Extended dividend, Extended divisor);

// The square root: "Illegal function call" for a negative argument.
Extended SquareRoot(Extended value);

// value * 2^exponent.
Extended ScaleByPowerOfTwo(Extended value, int exponent);

// 2^exponent, to within a unit or two in the last place of extended precision.
Extended TwoToThe(Extended exponent);

// significand * 10^exponent, rounded once.
Extended DecimalValue(std::uint64_t significand, std::int64_t exponent);

}  // namespace lumivant
