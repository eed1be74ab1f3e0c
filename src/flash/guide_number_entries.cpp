/*
 * Charts one flash unit over the built-in film speeds. ComputeGuideNumberChart reduces the unit to
 * its light value, then reads the film speeds through the shared cursor and stores a guide number
 * for each. The screen and printer layouts work from those stored entries alone, so drawing or
 * printing never moves the cursor.
 */
#include "flash/guide_number_entries.h"

#include <cstddef>
#include <utility>

#include "flash/flash_rules.h"
#include "flash/light_value.h"

namespace lumivant {

namespace {

// EntryStatement has columns for places 1 and 2 only and ends the line at place 2, so this count
// cannot change without it.
constexpr std::size_t kEntriesPerLine = 3;
constexpr int kSecondEntryColumn = 29;
constexpr int kThirdEntryColumn = 57;

// Sets the read position back however the chart's computation ends.
class FirstFilmSpeedAgain {
 public:
  explicit FirstFilmSpeedAgain(FilmSpeedCursor& cursor) : cursor_(cursor) {
    cursor_.SetBackToFirst();
  }
  ~FirstFilmSpeedAgain() { cursor_.SetBackToFirst(); }
  FirstFilmSpeedAgain(const FirstFilmSpeedAgain&) = delete;
  FirstFilmSpeedAgain& operator=(const FirstFilmSpeedAgain&) = delete;

 private:
  FilmSpeedCursor& cursor_;
};

Statement LightValueLine(const GuideNumberChartValues& values) {
  return {{values.description, SameLine},
          {" flash", NextZone},
          {"", NextZone},
          {"ABSOLUTE LIGHT VALUE = ", SameLine},
          {values.light_value, EndLine}};
}

Statement Heading() {
  return {{"A.S.A./G.N.", NextZone},
          {"", NextZone},
          {"A.S.A./G.N.", NextZone},
          {"", NextZone},
          {"A.S.A./G.N.", EndLine}};
}

// The first entry of a line starts where the output stands, at the start of a row; the second
// and third move to their columns; the third ends the line.
Statement EntryStatement(const ChartEntry& entry, std::size_t index) {
  // Index 4 gives place 1, the second entry of the second line, which starts at column 29.
  const std::size_t place = index % kEntriesPerLine;
  Statement statement;
  if (place == 1) statement.push_back({MoveToColumn{kSecondEntryColumn}});
  if (place == 2) statement.push_back({MoveToColumn{kThirdEntryColumn}});
  statement.push_back({entry.film_speed, SameLine});
  statement.push_back({"/", SameLine});
  // Thirty entries fill ten whole lines, so the last entry ends its line; a count not divisible by
  // three would leave the final line open.
  statement.push_back({entry.guide_number, place == 2 ? EndLine : SameLine});
  return statement;
}

void AppendEntries(std::vector<Statement>& statements, const GuideNumberChartValues& values) {
  for (std::size_t i = 0; i < values.entries.size(); ++i) {
    statements.push_back(EntryStatement(values.entries[i], i));
  }
}

}  // namespace

GuideNumberChartValues ComputeGuideNumberChart(std::string description, float guide_number,
                                               float film_speed, FilmSpeedCursor& cursor) {
  // The guard needs its name: an unnamed temporary would be destroyed at the end of this
  // statement, before the first read, and nothing would reset the cursor afterwards.
  const FirstFilmSpeedAgain rewind(cursor);
  GuideNumberChartValues values;
  values.description = std::move(description);
  values.light_value = LightValue(guide_number, film_speed);
  for (ChartEntry& entry : values.entries) {
    // Reading moves the cursor on, so each entry reads once and uses the stored film speed from
    // then on.
    entry.film_speed = cursor.Read();
    // A guide number of 80 at film speed 100 gives a light value of 64, which at film speed 25
    // becomes the root of 1600, 40.
    entry.guide_number = GuideNumberAt(values.light_value, entry.film_speed);
  }
  return values;
}

std::vector<Statement> GuideNumberChartLines(const GuideNumberChartValues& values) {
  std::vector<Statement> lines = {LightValueLine(values)};
  AppendScreenRule(lines);
  lines.push_back(Heading());
  AppendScreenRule(lines);
  AppendEntries(lines, values);
  return lines;
}

std::vector<Statement> GuideNumberChartPrinterCopy(const GuideNumberChartValues& values) {
  std::vector<Statement> copy = {{{"", EndLine}}, {{"", EndLine}}, LightValueLine(values)};
  AppendPrinterRule(copy);
  copy.push_back(Heading());
  AppendPrinterRule(copy);
  AppendEntries(copy, values);
  return copy;
}

}  // namespace lumivant
