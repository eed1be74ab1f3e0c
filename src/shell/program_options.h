#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "command_line/option_table.h"

namespace lumivant {

// What the command line asks of the program.
struct ProgramOptions {
  // --no-title: no title picture; the program opens with the notice screen.
  bool title = true;
  // --title-png FILE: write the title picture to FILE as a PNG and end, without the terminal.
  std::optional<std::string> title_png;
  // --printer PATH: the printer path, over LUMIVANT_PRINTER.
  std::optional<std::string> printer;
  bool help = false;     // --help: the usage, options and keys
  bool version = false;  // --version
};

// The options, or a one-line message naming what could not be understood.
struct ParsedOptions {
  ProgramOptions options;
  std::string error;  // empty when the command line was understood
};

// The options of a command line for the program on the terminal (one without a command). An
// error is one line naming what is wrong, followed by the usage.
ParsedOptions ReadProgramOptions(const CommandLine& line);

// The usage line.
extern const std::string_view kUsage;

// What --help prints: the usage, the options, the printer path and the keys at a prompt.
std::string HelpText();

// What --version prints: "LUMIVANT 1.0" and the build it comes from.
std::string VersionText();

}  // namespace lumivant
