#pragma once

#include <optional>
#include <span>
#include <string>

namespace lumivant {

// What the command line asks of the program.
struct ProgramOptions {
  // --no-title: no title picture; the program opens with the notice screen.
  bool title = true;
  // --title-png FILE: write the title picture to FILE as a PNG and end, without the terminal.
  std::optional<std::string> title_png;
};

// The options, or a one-line message naming what could not be understood.
struct ParsedOptions {
  ProgramOptions options;
  std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program name.
ParsedOptions ParseProgramOptions(std::span<const char* const> arguments);

}  // namespace lumivant
