#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "flash/flash_light_values.h"
#include "flash/flash_table.h"
#include "flash/light_value.h"

namespace lumivant {

namespace {

// DESCRIPTION:GUIDE:ASA, split at its last two colons, so a description may hold colons too.
FlashUnit UnitArgument(const Subcommand& command, const std::string& text) {
  const std::size_t asa_colon = text.rfind(':');
  const std::size_t guide_colon = asa_colon == std::string::npos || asa_colon == 0
                                      ? std::string::npos
                                      : text.rfind(':', asa_colon - 1);
  if (guide_colon == std::string::npos) {
    throw ArgumentRefused{Prefix(command.name) + "unit \"" + text +
                          "\": expected DESCRIPTION:GUIDE:ASA"};
  }
  FlashUnit unit;
  unit.description = TextArgument(command, "DESCRIPTION", text.substr(0, guide_colon));
  unit.guide_number =
      NumberArgument(command, "GUIDE", text.substr(guide_colon + 1, asa_colon - guide_colon - 1));
  unit.film_speed = NumberArgument(command, "ASA", text.substr(asa_colon + 1));
  return unit;
}

Outcome FlashLightValueTable(const Subcommand& command, const Options& options) {
  const float table_film_speed =
      NumberArgument(command, "--film-speed", *options.line->Value("film-speed"));
  std::vector<FlashUnit> units;
  for (const std::string& argument : options.positionals) {
    units.push_back(UnitArgument(command, argument));
  }
  // As at the unit prompts: each light value is worked out when its unit is entered.
  FlashTable table{};
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    table[slot] = units[slot];
    table[slot].light_value = LightValue(units[slot].guide_number, units[slot].film_speed);
  }
  const FlashTableValues values = ComputeFlashTable(table, table_film_speed, FlashRows::Printed);

  Outcome outcome;
  outcome.printer_copy = FlashTablePrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"table_film_speed", table_film_speed}};
  report.list_name = "units";
  // The rows are the units whose light value is not 0, in slot order, as on paper.
  std::size_t row = 0;
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    if (table[slot].light_value == 0) continue;
    const FlashUnit& unit = table[slot];
    const Record record = {{"description", unit.description},
                           {"guide_number", unit.guide_number},
                           {"film_speed", unit.film_speed},
                           {"light_value", unit.light_value},
                           {"correct_guide_number", values.rows[row++].guide_number}};
    report.list.push_back(record);
    Record line = record;
    line.insert(line.begin() + 4, Field{"table_film_speed", table_film_speed});
    report.csv_lines.push_back(line);
  }
  report.total = {{"light_value", values.total_light_value},
                  {"guide_number", values.total_guide_number}};
  report.csv_lines.push_back({{"description", std::string("ALLFLASH")},
                              {"guide_number", {}},
                              {"film_speed", {}},
                              {"light_value", values.total_light_value},
                              {"table_film_speed", table_film_speed},
                              {"correct_guide_number", values.total_guide_number}});
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& FlashCommand() {
  static const Subcommand command =
    {.name = "flash",
     .printout_title = kFlashPrintoutTitle,
     .summary =
         "the light values of up to ten flash units and their guide numbers at a film speed",
     .usage = "lumivant flash --film-speed ASA DESCRIPTION:GUIDE:ASA ... "
              "[--format text|csv|json] [--crlf] [--printer [PATH]]",
     .details =
     "Prints the flash table as the printer gets it: for each unit, given as its description,\n"
     "its guide number and the film speed that guide number holds for (one to ten units),\n"
     "its light value (the guide number squared over that film speed) and its guide number\n"
     "at the film speed of --film-speed; then the ALLFLASH row for all units together.\n"
     "A unit whose light value is 0 is left out, as on paper.\n"
     "Fields: table_film_speed; units of description, guide_number, film_speed,\n"
     "light_value, correct_guide_number; total of light_value, guide_number. A CSV line per\n"
     "unit (with table_film_speed) and a last line for ALLFLASH.\n"
     "Example: lumivant flash --film-speed 400 main:80:100 fill:40:25\n",
     .positionals = {"DESCRIPTION:GUIDE:ASA"},
     .takes_units = true,
     .required_option = "film-speed ASA",
     .run = &FlashLightValueTable};
  return command;
}
// clang-format on

}  // namespace lumivant
