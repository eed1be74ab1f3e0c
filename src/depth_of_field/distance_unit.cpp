/*
 * Maps each distance unit to its texts and converts distances to and from inches. The text lookups
 * share one table, searched from the top. The two conversions mirror each other, using the same
 * factors in opposite directions, and work in Extended until a single Store at the end.
 */
#include "depth_of_field/distance_unit.h"

#include <array>

#include "console/arithmetic.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

// A new unit needs a row in the table below, with its array size raised, and a case in both
// conversions.
struct UnitNames {
  DistanceUnit unit;
  std::string_view symbol;
  std::string_view chart_label;
  std::string_view name;
};

// clang-format off
constexpr std::array<UnitNames, 5> kUnitNames = {{
    {DistanceUnit::Inches,      "in", "inches", "inches"},
    {DistanceUnit::Feet,        "ft", "ft.",    "feet"},
    {DistanceUnit::Metres,      "m",  "m",      "metres"},
    {DistanceUnit::Centimetres, "cm", "cm",     "centimetres"},
    {DistanceUnit::Millimetres, "mm", "mm",     "millimetres"},
}};
// clang-format on

const UnitNames& NamesOf(DistanceUnit unit) {
  for (const UnitNames& names : kUnitNames) {
    if (names.unit == unit) return names;
  }
  // A value without a row is named as inches, in step with the conversions, which return its
  // distance unchanged.
  return kUnitNames.front();
}

}  // namespace

std::optional<DistanceUnit> DistanceUnitForSymbol(std::string_view symbol) {
  for (const UnitNames& names : kUnitNames) {
    // The match is exact and case-sensitive: "IN" and "inches" both find nothing.
    if (names.symbol == symbol) return names.unit;
  }
  return std::nullopt;
}

std::string_view DistanceUnitSymbol(DistanceUnit unit) {
  return NamesOf(unit).symbol;
}

std::string_view ChartUnitLabel(DistanceUnit unit) {
  return NamesOf(unit).chart_label;
}

std::string_view DistanceUnitName(DistanceUnit unit) {
  return NamesOf(unit).name;
}

// The metric factors are the chart's own millimetre factor, so that a distance typed in
// millimetres and one typed in inches meet the same arithmetic.
float DistanceInInches(float distance, DistanceUnit unit) {
  const Extended d = distance;
  switch (unit) {
    case DistanceUnit::Inches:
      return distance;
    case DistanceUnit::Feet:
      return Store(d * INCHES_PER_FOOT);
    case DistanceUnit::Metres:
      // 2 metres become 2000 millimetres, then about 78.74 inches.
      return Store(Divide(d * 1000, MM_PER_INCH));
    case DistanceUnit::Centimetres:
      return Store(Divide(d * 10, MM_PER_INCH));
    case DistanceUnit::Millimetres:
      return Store(Divide(d, MM_PER_INCH));
  }
  return distance;
}

float DistanceInUnit(float inches, DistanceUnit unit) {
  const Extended v = inches;
  switch (unit) {
    case DistanceUnit::Inches:
      // Inches skip the arithmetic, so the value comes back exactly as stored.
      return inches;
    case DistanceUnit::Feet:
      return Store(Divide(v, INCHES_PER_FOOT));
    case DistanceUnit::Metres:
      // 100 inches become about 2540 millimetres, then about 2.54 metres.
      return Store(Divide(v * MM_PER_INCH, 1000));
    case DistanceUnit::Centimetres:
      return Store(Divide(v * MM_PER_INCH, 10));
    case DistanceUnit::Millimetres:
      return Store(v * MM_PER_INCH);
  }
  return inches;
}

}  // namespace lumivant
