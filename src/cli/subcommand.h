#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/report.h"
#include "command_line/option_table.h"
#include "console/output.h"

namespace lumivant {

// An argument or option the subcommand cannot take: a one-line message, exit status 2.
struct ArgumentRefused {
  std::string message;
};

enum class Format { Text, Csv, Json, Svg };

// The options every subcommand reads the same way, and its arguments as they were given.
struct Options {
  Format format = Format::Text;
  bool crlf = false;
  bool to_printer = false;
  std::optional<std::string> printer_path;  // --printer PATH; otherwise the program's own
  bool help = false;
  std::vector<std::string> positionals;
  const CommandLine* line = nullptr;  // for the options of one subcommand alone (--feet)
};

// What a subcommand makes of its arguments: the printer copy and the same values for programs,
// or the chart as a picture.
struct Outcome {
  std::vector<Statement> printer_copy;
  Report report;
  std::string picture;  // SVG, made only for --format svg
};

// A subcommand as the table of commands lists it: its words for help, the arguments it takes,
// and the function that works them.
struct Subcommand {
  std::string_view name;
  std::string_view printout_title;
  std::string_view summary;
  std::string_view usage;
  std::string_view details;  // what it prints, the fields, an example
  std::vector<std::string_view> positionals;
  bool takes_units = false;               // one to ten DESCRIPTION:GUIDE:ASA arguments
  std::string_view required_option = {};  // "film-speed ASA": refused without it

  // Takes --format svg.
  bool draws_picture = false;
  Outcome (*run)(const Subcommand& command, const Options& options) = nullptr;
};

}  // namespace lumivant
