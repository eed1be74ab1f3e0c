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
    throw ArgumentRefused{Prefix(command.name) + "unit " + Quoted(text) +
                          ": expected DESCRIPTION:GUIDE:ASA"};
  }
  FlashUnit unit;
  unit.description = TextArgument(command, "DESCRIPTION", text.substr(0, guide_colon));
  unit.guide_number =
      NumberArgument(command, "GUIDE", text.substr(guide_colon + 1, asa_colon - guide_colon - 1));
  unit.film_speed = NumberArgument(command, "ASA", text.substr(asa_colon + 1));
  return unit;
}

// The table at the film speed, its fault named by the value that made it: the film speed, or
// the unit whose light value has no square root.
FlashTableValues ComputedTable(const FlashTable& table, std::size_t units, float table_film_speed,
                               const Options& options) {
  try {
    return ComputeFlashTable(table, table_film_speed, FlashRows::Printed);
  } catch (const Error& error) {
    if (table_film_speed < 0) {
      throw ValuesFault{"--film-speed " + Quoted(*options.line->Value("film-speed")), error};
    }
    for (std::size_t slot = 0; slot < units; ++slot) {
      if (table[slot].light_value < 0) {
        throw ValuesFault{"unit " + Quoted(options.positionals[slot]), error};
      }
    }
    throw;
  }
}

Outcome FlashLightValueTable(const Subcommand& command, const Options& options) {
  const float table_film_speed =
      OptionNumber(command, "--film-speed", *options.line->Value("film-speed"));
  std::vector<FlashUnit> units;
  for (const std::string& argument : options.positionals) {
    units.push_back(UnitArgument(command, argument));
  }
  // As at the unit prompts: each light value is worked out when its unit is entered.
  FlashTable table{};
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    table[slot] = units[slot];
    try {
      table[slot].light_value = LightValue(units[slot].guide_number, units[slot].film_speed);
    } catch (const Error& error) {
      throw ValuesFault{"unit " + Quoted(options.positionals[slot]), error};
    }
  }
  const FlashTableValues values = ComputedTable(table, units.size(), table_film_speed, options);

  Outcome outcome;
  outcome.printer_copy = FlashTablePrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"table_film_speed", table_film_speed}};
  report.list_name = "units";
  // Every unit, in slot order: one of light value 0 is left off the paper, but it is data all
  // the same, with its guide number of 0 at any film speed.
  std::size_t row = 0;
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    const FlashUnit& unit = table[slot];
    const float correct = unit.light_value == 0 ? 0.0f : values.rows[row++].guide_number;
    const Record record = {{"description", unit.description},
                           {"guide_number", unit.guide_number},
                           {"film_speed", unit.film_speed},
                           {"light_value", unit.light_value},
                           {"correct_guide_number", correct}};
    report.list.push_back(record);
    Record line = record;
    line.insert(line.begin() + 4, Field{"table_film_speed", table_film_speed});
    line.push_back({"row", std::string("unit")});
    report.csv_lines.push_back(line);
  }
  report.total = {{"light_value", values.total_light_value},
                  {"guide_number", values.total_guide_number}};
  // The last line is the total; its row field tells it from a unit named ALLFLASH.
  report.csv_lines.push_back({{"description", std::string("ALLFLASH")},
                              {"guide_number", {}},
                              {"film_speed", {}},
                              {"light_value", values.total_light_value},
                              {"table_film_speed", table_film_speed},
                              {"correct_guide_number", values.total_guide_number},
                              {"row", std::string("total")}});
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
     "A unit whose light value is 0 is left off the paper (CSV and JSON keep it).\n"
     "Fields: table_film_speed; units of description, guide_number, film_speed,\n"
     "light_value, correct_guide_number; total of light_value, guide_number. A CSV line per\n"
     "unit (with table_film_speed, and row \"unit\") and a last line for ALLFLASH (row\n"
     "\"total\").\n"
     "Example: lumivant flash --film-speed 400 main:80:100 fill:40:25\n",
     .positionals = {"DESCRIPTION:GUIDE:ASA"},
     .takes_units = true,
     .required_option = "film-speed ASA",
     .run = &FlashLightValueTable};
  return command;
}
// clang-format on

}  // namespace lumivant
