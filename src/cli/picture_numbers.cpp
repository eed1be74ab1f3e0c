/*
 * Formats numbers and short phrases for the pictures' labels and headings. One path only adds a
 * leading zero to the chart's own digits; the other rounds through the C library's scientific
 * notation and lays the three digits out again.
 */
#include "cli/picture_numbers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/report.h"

namespace lumivant {

std::string PictureDigits(float value) {
  std::string text = ChartDigits(value);
  const std::size_t point = text.starts_with('-') ? 1 : 0;
  if (text.size() > point && text[point] == '.') text.insert(point, "0");
  return text;
}

std::string ThreeSignificantDigits(double value) {
  // "d.dde+X": the C library rounds the exact binary value, ties to even.
  char scientific[32];
  // For example, 47.74649 gives "4.77e+01", hence digits "477" and exponent 1, written "47.7".
  std::snprintf(scientific, sizeof scientific, "%.2e", value);
  std::string text(scientific);
  const bool negative = text.starts_with('-');
  if (negative) text.erase(0, 1);
  const std::size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  const std::string digits = text.substr(0, 1) + text.substr(2, e - 2);  // three digits
  std::string plain;
  if (digits == "000") {
    // Only zero has three zero digits, as any other finite value starts with a nonzero one.
    plain = "0";
  } else if (exponent >= 7 || exponent < -3) {
    // The exponent is taken after rounding, so 9999999 arrives as "1.00e+07" and becomes "1E+07".
    std::string mantissa = digits.substr(0, 1) + "." + digits.substr(1);
    while (mantissa.ends_with('0')) mantissa.pop_back();
    if (mantissa.ends_with('.')) mantissa.pop_back();
    char power[16];
    std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    plain = mantissa + power;
  } else if (exponent >= 2) {
    plain = digits + std::string(static_cast<std::size_t>(exponent - 2), '0');
  } else {
    // 0.298 has exponent -1: one zero in front gives "0298", and the point after the first digit
    // "0.298".
    const std::string padded =
        exponent < 0 ? std::string(static_cast<std::size_t>(-exponent), '0') + digits : digits;
    const std::size_t whole = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
    plain = padded.substr(0, whole) + "." + padded.substr(whole);
    while (plain.ends_with('0')) plain.pop_back();
    if (plain.ends_with('.')) plain.pop_back();
  }
  return negative && plain != "0" ? "-" + plain : plain;
}

std::string CircleWords(const std::optional<float>& CircleOfConfusionMm) {
  return CircleOfConfusionMm ? PictureDigits(*CircleOfConfusionMm) + " mm"
                             : "2 minutes of arc at the lens";
}

std::string StopWords(const DepthOfFieldValues& values) {
  static constexpr std::string_view kStops[] = {"full stops", "half stops", "third stops"};
  // Clamping keeps the index inside the array: 0 reads as full stops, 5 as third stops.
  std::string words(kStops[std::clamp(values.RowsPerStop, 1, 3) - 1]);
  return values.MarkedStops ? words + " as marked" : words;
}

}  // namespace lumivant
