/*
 * Runs the chart subcommand: it reads a description and two numbers, has the guide-number chart
 * computed from them, and lays the result out in an Outcome as a printer copy, top fields, list
 * entries and CSV lines. An Error raised by the computation leaves as a ValuesFault that names the
 * argument behind it.
 */
#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "console/film_speeds.h"
#include "flash/guide_number_chart.h"
#include "flash/guide_number_entries.h"

namespace lumivant {

namespace {

Outcome GuideNumbers(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const std::string description = TextArgument(command, "DESCRIPTION", args[0]);
  const float guide_number = NumberArgument(command, "GUIDE", args[1]);
  const float film_speed = NumberArgument(command, "ASA", args[2]);
  // Each run has a cursor of its own, so no position carries over from another chart.
  FilmSpeedCursor cursor;
  GuideNumberChartValues values;
  // Only the computation is inside the try: a refused argument has been thrown above and reaches
  // the caller unchanged.
  try {
    values = ComputeGuideNumberChart(description, guide_number, film_speed, cursor);
  } catch (const Error& error) {
    // A film speed of 0 or below has no light value to chart; otherwise the guide number is
    // beyond the single range.
    throw ValuesFault{film_speed <= 0 ? "ASA " + Quoted(args[2]) : "GUIDE " + Quoted(args[1]),
                      error};
  }

  Outcome outcome;
  outcome.printer_copy = GuideNumberChartPrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"description", description},
                {"guide_number", guide_number},
                {"film_speed", film_speed},
                {"light_value", values.light_value}};
  report.list_name = "entries";
  for (const ChartEntry& entry : values.entries) {
    // The list entry keeps these two fields alone, because the description and the light value
    // already stand once in report.top.
    const Record record = {{"film_speed", entry.film_speed}, {"guide_number", entry.guide_number}};
    report.list.push_back(record);
    // Each line names the unit it charts, as the chart's light-value line does.
    Record line = record;
    // Added to the copy, after the entry's own fields, so that a CSV line can be read without the
    // top fields and `record` in the list is unaffected.
    line.push_back({"description", description});
    line.push_back({"light_value", values.light_value});
    report.csv_lines.push_back(line);
  }
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& GuideNumberChartCommand() {
  // Created at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const Subcommand command =
    {.name = "chart",
     .printout_title = kGuideNumberChartPrintoutTitle,
     .summary = "one flash unit's guide numbers at the thirty built-in film speeds",
     .usage = "lumivant chart DESCRIPTION GUIDE ASA [--format text|csv|json] [--crlf] "
              "[--printer [PATH]]",
     .details =
     "Prints the guide-number chart as the printer gets it: the unit's light value from its\n"
     "guide number GUIDE at film speed ASA, then its guide number at each of the thirty\n"
     "film speeds from 6 to 1600, three to a line.\n"
     "Fields: description, guide_number, film_speed, light_value; entries of film_speed,\n"
     "guide_number. A CSV line per entry, with the unit's description and light_value.\n"
     "Example: lumivant chart main 80 100\n",
     .positionals = {"DESCRIPTION", "GUIDE", "ASA"},
     .run = &GuideNumbers};
  return command;
}
// clang-format on

}  // namespace lumivant
