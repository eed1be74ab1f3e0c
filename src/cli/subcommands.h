#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/option_table.h"
#include "console/printer.h"

namespace lumivant {

// What a subcommand gives back: the exit status and what goes to standard output and standard
// error. Output is only given when the whole result could be made, so a failure never leaves
// half a chart behind.
struct SubcommandResult {
  int status = 0;
  std::string standard_output;
  std::string standard_error;
};

// Runs the subcommand `line` names (or "help") without any terminal: the feature's values
// from the arguments, its printer copy as text, CSV or JSON. With --printer the text goes to
// the printer `printer_for_path` gives instead, through the printer stream. Status 0 on success, 1
// when the feature would have been abandoned (an arithmetic fault, a printer error), 2 for
// arguments it cannot take. The printer for a printer path given with --printer PATH, or for the
// program's own path when --printer stands alone.
using PrinterForPathFunction =
    std::function<PrinterPort&(const std::optional<std::string>& printer_path)>;

SubcommandResult RunSubcommand(const CommandLine& line,
                               const PrinterForPathFunction& printer_for_path);

// One line per subcommand, for the program's own help.
std::string SubcommandsOverview();

}  // namespace lumivant
