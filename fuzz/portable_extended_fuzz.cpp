// The portable extended type against the processor's long double on operands the fuzzer
// chooses: each input picks an operation and its operands (bit patterns, or a decimal
// significand and exponent), and the two results must be the same bits, or both not a number.
// Operands are built from raw bits, or near the exponent of the one before, so that the fuzzer
// reaches cancellations, ties, overflow and denormal results directly.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/portable_extended.h"
#include "fuzz/property.h"
#include "tests/support/x87_extended.h"

namespace lumivant::fuzz {
namespace {

using x87::Describe;
using x87::ToLongDouble;

// Raw bits; or an exponent close to the previous operand's with a raw significand, or with one
// of few bits (the leading one, another and the lowest), which makes exact results and ties.
PortableExtended NextOperand(FuzzedDataProvider& data, int& last_exponent) {
  std::uint16_t sign_exponent = data.ConsumeIntegral<std::uint16_t>();
  std::uint64_t significand = data.ConsumeIntegral<std::uint64_t>();
  const int form = data.ConsumeIntegralInRange<int>(0, 2);
  if (form > 0) {
    const int exponent = last_exponent + data.ConsumeIntegralInRange<int>(-70, 70);
    sign_exponent = static_cast<std::uint16_t>((sign_exponent & 0x8000) | (exponent & 0x7FFF));
  }
  if (form == 2) {
    significand =
        std::uint64_t{1} << 63 | std::uint64_t{1} << (significand >> 1) % 63 | (significand & 1);
  }
  last_exponent = sign_exponent & 0x7FFF;
  return x87::Canonical(sign_exponent, significand);
}

void RequireSame(PortableExtended portable, long double native, const std::string& what) {
  Require(x87::Same(portable, native), "the portable type agrees with long double",
          what + " gave " + Describe(portable) + ", long double " +
              Describe(x87::FromLongDouble(native)));
}

void CheckOperation(FuzzedDataProvider& data) {
  int exponent = 0x3FFF;
  const PortableExtended a = NextOperand(data, exponent);
  const PortableExtended b = NextOperand(data, exponent);
  const long double x = ToLongDouble(a);
  const long double y = ToLongDouble(b);
  const std::string pair = Describe(a) + ", " + Describe(b);
  switch (data.ConsumeIntegralInRange<int>(0, 9)) {
    case 0:
      return RequireSame(a + b, x + y, "sum of " + pair);
    case 1:
      return RequireSame(a - b, x - y, "difference of " + pair);
    case 2:
      return RequireSame(a * b, x * y, "product of " + pair);
    case 3:
      return RequireSame(a / b, x / y, "quotient of " + pair);
    case 4:
      return RequireSame(Sqrt(a), std::sqrt(x), "square root of " + Describe(a));
    case 5:
      Require(x87::SameFloat(static_cast<float>(a), static_cast<float>(x)),
              "float of the portable type is that of long double", Describe(a));
      return Require(x87::SameFloat(static_cast<double>(a), static_cast<double>(x)),
                     "double of the portable type is that of long double", Describe(a));
    case 6: {
      const float single = static_cast<float>(x);  // a float of any kind, denormals included
      return RequireSame(PortableExtended(single), single, "float " + Describe(a));
    }
    case 7:
      return Require((a < b) == (x < y) && (a == b) == (x == y),
                     "the portable type orders as long double does", pair);
    case 8: {
      // Not rounded once by either type: a few units in the last place apart, and the same
      // once stored as a single.
      const long double native = std::exp2(x);
      const PortableExtended portable = Exp2(a);
      const bool close =
          std::isinf(native) || native == 0 || std::isnan(native)
              ? x87::Same(portable, native)
              : std::fabs(ToLongDouble(portable) - native) <= std::ldexp(std::fabs(native), -61);
      return Require(
          close && x87::SameFloat(static_cast<float>(portable), static_cast<float>(native)),
          "2 to the power agrees with long double",
          Describe(a) + " gave " + Describe(portable) + ", long double " +
              Describe(x87::FromLongDouble(native)));
    }
    default: {
      const auto significand = data.ConsumeIntegral<std::uint64_t>();
      const int power = data.ConsumeIntegralInRange<int>(-5000, 5000);
      const std::string text = std::to_string(significand) + 'e' + std::to_string(power);
      return RequireSame(PortableExtended::FromDecimal(significand, power),
                         std::strtold(text.c_str(), nullptr), text);
    }
  }
}

}  // namespace
}  // namespace lumivant::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  lumivant::fuzz::CheckOperation(data);
  return 0;
}
