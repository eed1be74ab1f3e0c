#pragma once

// The flash features' screens and printer copies as they read, built from their print zones.
// Shared by the features' unit tests, the session tests and the end-to-end tests.

#include <string>
#include <utility>
#include <vector>

#include "support/screen_rows.h"

namespace lumivant::testing {

// A line of print zones: each field but the last padded to the next zone start, as NextZone
// does before column 57. Number fields carry their sign position (and, on paper, their
// trailing blank).
inline std::string Zones(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    line += fields[i];
    if (i + 1 < fields.size()) line += std::string(14 - line.size() % 14, ' ');
  }
  return line;
}

// A text that begins at `column` (counted from 1).
inline std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// A line as the screen shows it: trailing blanks removed.
inline std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// All 25 rows: `rows` from row `first` on, the rest empty.
inline Rows ScreenFrom(int first, const Rows& rows) {
  Rows screen(static_cast<std::size_t>(first - 1), "");
  screen.insert(screen.end(), rows.begin(), rows.end());
  screen.resize(25);
  return screen;
}

// Printer text of lines each ended by CR LF.
inline std::string PrinterLines(const Rows& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// --- Flash light values (key G) ---

// A unit as typed at the three prompts.
inline std::string Unit(const std::string& description, const std::string& guide_number,
                        const std::string& film_speed) {
  return description + "\r" + guide_number + "\r" + film_speed + "\r";
}

inline const Rows kUnitMenu = {At(29, "(E)nter info for another flash unit"),
                               At(29, "(C)alculate guide numbers for flashes"),
                               At(29, "(R)eturn to main menu")};

inline const Rows kTableMenu = {At(29, "(P)rint above results"),
                                At(29, "(E)nter another A.S.A. value"),
                                At(29, "(R)eturn to main menu")};

inline const std::string kTableHeading =
    Zones({"FLASH NAME", "LIGHT VALUE", "", "A.S.A.", "CORRECT GUIDE #"});

// A table row on the screen: name, light value, film speed and guide number in their zones.
inline std::string TableRow(const std::string& name, const std::string& light_value,
                            const std::string& film_speed, const std::string& guide_number) {
  return Trimmed(Zones({name, light_value, "", film_speed, guide_number}));
}

// The same on paper, where every number keeps its trailing blank.
inline std::string PrintedRow(const std::string& name, const std::string& light_value,
                              const std::string& film_speed, const std::string& guide_number) {
  return Zones({name, light_value + " ", "", film_speed + " ", guide_number + " "});
}

// The unit-entry screen once a unit's light value is shown.
inline Rows UnitScreen(const std::string& description, const std::string& guide_number,
                       const std::string& film_speed, const std::string& light_value) {
  Rows rows = {
      At(10, "Enter a verbal description of your flash: " + description),
      At(10, "Enter a guide number for your flash: " + guide_number),
      At(10, "Enter a corresponding A.S.A value: " + film_speed),
      At(10, "The ABSOLUTE LIGHT VALUE for your " + description + " flash is " + light_value), ""};
  rows.insert(rows.end(), kUnitMenu.begin(), kUnitMenu.end());
  return ScreenFrom(10, rows);
}

// The table screen: heading on row 2, the unit rows between the rules, the total, the menu.
inline Rows TableScreen(const Rows& unit_rows, const std::string& total_row) {
  Rows rows = {kTableHeading, std::string(80, '-')};
  rows.insert(rows.end(), unit_rows.begin(), unit_rows.end());
  rows.insert(rows.end(), {std::string(80, '-'), total_row, ""});
  rows.insert(rows.end(), kTableMenu.begin(), kTableMenu.end());
  return ScreenFrom(2, rows);
}

// The table's printer copy from its printed rows (PrintedRow) and total row.
inline std::string TableCopy(const Rows& printed_rows, const std::string& total_row) {
  const std::string rule(75, '-');
  Rows lines = {"", "", kTableHeading, rule};
  lines.insert(lines.end(), printed_rows.begin(), printed_rows.end());
  lines.insert(lines.end(), {rule, total_row});
  return PrinterLines(lines);
}

// --- Guide-number chart (key C) ---

inline const Rows kExplanation = {
    At(15, "You must enter any one correct guide #/A.S.A combination"),
    At(15, "for this segment to work.  It will then chart a large"),
    At(15, "number of correct guide #/A.S.A. combinations for you"),
    At(15, "and allow you to use your printer to output the complete"),
    At(15, "chart as shown on the screen."),
    "",
};

inline const Rows kChartMenu = {At(29, "(P)rint above results"),
                                At(29, "(E)nter values for another flash"),
                                At(29, "(R)eturn to main menu")};

inline const std::string kChartHeading =
    Zones({"A.S.A./G.N.", "", "A.S.A./G.N.", "", "A.S.A./G.N."});

// A line of three entries, at columns 1, 29 and 57, each "film speed / guide number" with the
// trailing blanks of its numbers.
using EntryTexts = std::vector<std::pair<std::string, std::string>>;
inline std::string EntryLine(const EntryTexts& entries) {
  std::string line;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    line.resize(28 * i, ' ');
    line += " " + entries[i].first + " / " + entries[i].second + " ";
  }
  return line;
}

// Guide number 80 at 100 (light value 64): the guide number at film speed s is sqrt(64 s).
inline const std::vector<EntryTexts> kEntries80At100 = {
    {{"6", "19.59592"}, {"8", "22.62742"}, {"10", "25.29822"}},
    {{"12", "27.71281"}, {"20", "35.77709"}, {"25", "40"}},
    {{"32", "45.25483"}, {"50", "56.56854"}, {"64", "64"}},
    {{"80", "71.55418"}, {"100", "80"}, {"125", "89.44272"}},
    {{"160", "101.1929"}, {"200", "113.1371"}, {"250", "126.4911"}},
    {{"320", "143.1084"}, {"400", "160"}, {"450", "169.7056"}},
    {{"500", "178.8854"}, {"600", "195.9592"}, {"700", "211.6601"}},
    {{"800", "226.2742"}, {"900", "240"}, {"1000", "252.9822"}},
    {{"1100", "265.33"}, {"1200", "277.1281"}, {"1300", "288.4441"}},
    {{"1400", "299.3326"}, {"1500", "309.8387"}, {"1600", "320"}},
};

// The light-value line with the trailing blank of its number, as the printer gets it.
inline std::string LightValueLine(const std::string& description, const std::string& light_value) {
  return Zones({description + " flash", "", "ABSOLUTE LIGHT VALUE = " + light_value + " "});
}

// The chart screen: the light-value line, rules, heading, ten lines of entries, the menu.
inline Rows ChartScreen(const std::string& light_value_line,
                        const std::vector<EntryTexts>& entries) {
  Rows rows = {Trimmed(light_value_line), std::string(80, '-'), kChartHeading,
               std::string(80, '-')};
  for (const EntryTexts& line : entries) rows.push_back(Trimmed(EntryLine(line)));
  rows.push_back("");
  rows.insert(rows.end(), kChartMenu.begin(), kChartMenu.end());
  return ScreenFrom(1, rows);
}

// The chart's printer copy: two empty lines, the light-value line, 75-dash rules, heading,
// entries.
inline std::string ChartCopy(const std::string& light_value_line,
                             const std::vector<EntryTexts>& entries) {
  const std::string rule(75, '-');
  Rows lines = {"", "", light_value_line, rule, kChartHeading, rule};
  for (const EntryTexts& line : entries) lines.push_back(EntryLine(line));
  return PrinterLines(lines);
}

}  // namespace lumivant::testing
