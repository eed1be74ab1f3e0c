#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/film_speeds.h"
#include "console/output.h"

namespace lumivant {

// One entry of the guide-number chart: a built-in film speed and the unit's guide number there.
struct ChartEntry {
  float film_speed = 0;
  float guide_number = 0;
};

// A charted flash unit, as stored values.
struct GuideNumberChartValues {
  std::string description;
  float light_value = 0;
  std::array<ChartEntry, FILM_SPEEDS.size()> entries{};
};

// The unit's light value and its guide numbers at the thirty film speeds, read in order through
// `cursor`. The cursor is set back to the first film speed before the first read and again when
// this returns, an error included, so every chart walks the list from its start. A film speed
// of 0 raises "Division by zero" ("Overflow" with a guide number of 0 as well); a negative light
// value raises "Illegal function call" at the first entry.
GuideNumberChartValues ComputeGuideNumberChart(std::string description, float guide_number,
                                               float film_speed, FilmSpeedCursor& cursor);

// The chart as screen statements, from the top of a cleared screen: the light-value line, a full
// rule, the heading, the rule again and the entries, three to a line at columns 1, 29 and 57.
std::vector<Statement> GuideNumberChartLines(const GuideNumberChartValues& values);

// The printer copy: two empty lines, the light-value line, a rule of 75 dashes and its line end,
// the heading, the rule again, and the entries as on the screen. Each element is one printer
// statement, the unit that is sent again after a printer fault; each entry is a statement of its
// own, so a retried entry is sent whole and the next film speed follows it.
std::vector<Statement> GuideNumberChartPrinterCopy(const GuideNumberChartValues& values);

}  // namespace lumivant
