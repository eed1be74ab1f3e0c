#pragma once

// The worked 50 mm chart as the screen and the printer show it.

#include <string>
#include <vector>

#include "depth_of_field/depth_of_field_drawing.h"
#include "support/screen_rows.h"
#include "support/worked_chart.h"

namespace lumivant::testing {

// A 50 mm lens from f/1.8 to f/22, focused at 120 inches.
inline constexpr DepthOfFieldValues kWorked{50, 1.8f, 22, 120};

inline const Rows kWorkedInches = [] {
  Rows rows = kWorkedHeading;
  rows.insert(rows.end(), kWorkedRowsInches.begin(), kWorkedRowsInches.end());
  return rows;
}();

inline const Rows kWorkedFeet = [] {
  Rows rows = kWorkedHeading;
  rows.insert(rows.end(), kWorkedRowsFeet.begin(), kWorkedRowsFeet.end());
  return rows;
}();

inline const Rows kSubMenu = {
    "",
    "",
    "              (E)nter another focused distance",
    "              (C)onvert above chart to feet",
    "              (P)rint out above chart",
    "              (R)eturn to main menu",
    "",
    "              Select:",
};

inline Rows Concat(Rows rows, const Rows& more) {
  rows.insert(rows.end(), more.begin(), more.end());
  return rows;
}

// Printer text of lines each ended by CR LF, as the printer gets them.
inline std::string PrinterLines(const Rows& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace lumivant::testing
