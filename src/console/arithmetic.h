#pragma once

#include <limits>

namespace lumivant {

// Expressions are evaluated with a 64-bit significand, rounding to nearest; stored values are
// single precision. Every store goes through Store, so that a reader sees each rounding.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "expressions need a type with a 64-bit significand");

// Rounds once to single precision. A result beyond the single range raises "Overflow";
// a result too small becomes 0 or a denormal without an error.
float Store(Extended value);

// dividend / divisor: "Division by zero" for a non-zero value over zero, "Overflow" for 0 / 0.
Extended Divide(Extended dividend, Extended divisor);

// The square root: "Illegal function call" for a negative argument.
Extended SquareRoot(Extended value);

}  // namespace lumivant
