#include "console/arithmetic.h"

#include <cmath>

#include "console/error.h"

namespace lumivant {

float Store(Extended value) {
  if (std::isnan(value)) RaiseError(kOverflow);
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) RaiseError(kOverflow);
  return stored;
}

Extended Divide(Extended dividend, Extended divisor) {
  if (divisor == 0) RaiseError(dividend == 0 || std::isnan(dividend) ? kOverflow : kDivisionByZero);
  const Extended quotient = dividend / divisor;
  if (std::isinf(quotient) || std::isnan(quotient)) RaiseError(kOverflow);
  return quotient;
}

Extended SquareRoot(Extended value) {
  if (value < 0) RaiseError(kIllegalFunctionCall);
  return std::sqrt(value);
}

}  // namespace lumivant
