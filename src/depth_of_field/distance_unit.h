#pragma once

#include <optional>
#include <string_view>

namespace lumivant {

// The unit in which distances are typed and written. The charts always work in inches; a
// distance is converted once on the way in and once on the way out.
enum class DistanceUnit { Inches, Feet, Metres, Centimetres, Millimetres };

// The unit for its symbol ("in", "ft", "m", "cm", "mm"), or nothing for another word.
std::optional<DistanceUnit> DistanceUnitForSymbol(std::string_view symbol);

// "in", "ft", "m", "cm" or "mm".
std::string_view DistanceUnitSymbol(DistanceUnit unit);

// What the chart writes after a distance: "inches", "ft.", "m", "cm" or "mm".
std::string_view ChartUnitLabel(DistanceUnit unit);

// The unit in words: "inches", "feet", "metres", "centimetres" or "millimetres".
std::string_view DistanceUnitName(DistanceUnit unit);

// A distance typed in `unit`, in inches: one expression, stored once. Raises "Overflow" for a
// result beyond the single range.
float DistanceInInches(float distance, DistanceUnit unit);

// A distance in inches, as written in `unit`: one expression, stored once.
float DistanceInUnit(float inches, DistanceUnit unit);

}  // namespace lumivant
