#pragma once

// A chart's rows as short texts, "aperture: near far hyperfocal" in the written unit, for the
// tables of worked cases.

#include <string>
#include <vector>

#include "console/format_number.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "support/printed_lines.h"

namespace lumivant::testing {

// A number's digits as the chart writes them, without the sign blank and the trailing blank.
inline std::string Digits(float value) {
  std::string text = FormatNumber(value);
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

inline std::vector<std::string> RowTexts(const DepthOfFieldValues& values) {
  std::vector<std::string> texts;
  for (const ChartRow& row : ChartRows(values)) {
    const RowDistances& d = row.distances;
    const std::string far =
        d.FarLimit < 0 ? "INFINITY" : Digits(WrittenDistance(values, d.FarLimit));
    texts.push_back(Digits(row.Aperture) + ": " + Digits(WrittenDistance(values, d.NearLimit)) +
                    " " + far + " " + Digits(WrittenDistance(values, d.HyperfocalDistance)));
  }
  return texts;
}

}  // namespace lumivant::testing
