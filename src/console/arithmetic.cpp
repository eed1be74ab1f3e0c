#include "console/arithmetic.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <string>

#include "console/error.h"

namespace lumivant {

namespace {

// The few operations that are spelled differently for the two types; only those of the type
// the build chose are called.
[[maybe_unused]] bool IsNan(long double value) {
  return std::isnan(value);
}
[[maybe_unused]] bool IsNan(PortableExtended value) {
  return value.IsNan();
}
[[maybe_unused]] bool IsInfinite(long double value) {
  return std::isinf(value);
}
[[maybe_unused]] bool IsInfinite(PortableExtended value) {
  return value.IsInfinite();
}
[[maybe_unused]] long double RootOf(long double value) {
  return std::sqrt(value);
}
[[maybe_unused]] PortableExtended RootOf(PortableExtended value) {
  return Sqrt(value);
}
[[maybe_unused]] long double Scaled(long double value, int exponent) {
  return std::ldexp(value, exponent);
}
[[maybe_unused]] PortableExtended Scaled(PortableExtended value, int exponent) {
  return Ldexp(value, exponent);
}
[[maybe_unused]] long double Exponential2(long double exponent) {
  return std::exp2(exponent);
}
[[maybe_unused]] PortableExtended Exponential2(PortableExtended exponent) {
  return Exp2(exponent);
}

// A template, compiled only where long double is the type: not every C++ library reads a
// floating number with from_chars (the WebAssembly one of the page's build does not).
template <std::floating_point Floating>
void ReadDecimal(std::uint64_t significand, std::int64_t exponent, Floating& value) {
  const std::string text = std::to_string(significand) + 'e' + std::to_string(exponent);
  std::from_chars(text.data(), text.data() + text.size(), value);
}
[[maybe_unused]] void ReadDecimal(std::uint64_t significand, std::int64_t exponent,
                                  PortableExtended& value) {
  value = PortableExtended::FromDecimal(significand, exponent);
}

}  // namespace

float Store(Extended value) {
  if (IsNan(value)) RaiseError(kOverflow);
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) RaiseError(kOverflow);
  return stored;
}

Extended Divide(Extended dividend, Extended divisor) {
  if (divisor == 0) RaiseError(dividend == 0 || IsNan(dividend) ? kOverflow : kDivisionByZero);
  const Extended quotient = dividend / divisor;
  if (IsInfinite(quotient) || IsNan(quotient)) RaiseError(kOverflow);
  return quotient;
}

Extended SquareRoot(Extended value) {
  if (value < 0) RaiseError(kIllegalFunctionCall);
  return RootOf(value);
}

Extended ScaleByPowerOfTwo(Extended value, int exponent) {
  return Scaled(value, exponent);
}

Extended TwoToThe(Extended exponent) {
  return Exponential2(exponent);
}

Extended DecimalValue(std::uint64_t significand, std::int64_t exponent) {
  Extended value = 0;
  ReadDecimal(significand, exponent, value);
  return value;
}

}  // namespace lumivant
