#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/subcommands.h"
#include "command_line/option_table.h"
#include "console/printer.h"

namespace lumivant {

using Arguments = std::vector<std::string>;
using Lines = std::vector<std::string>;

// A subcommand run as its command line gives it, with a printer that nothing is sent to.
inline SubcommandResult RunLine(const Arguments& arguments) {
  MemoryPrinterPort unused;
  return RunSubcommand(ReadCommandLine(arguments),
                       [&](const std::optional<std::string>&) -> PrinterPort& { return unused; });
}

// The lines of an output, without their line ends (LF or CR LF).
inline Lines LinesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A command line that is refused: its status, nothing on standard output, and the first line of
// standard error.
inline void ExpectRefused(const Arguments& arguments, int status,
                          const std::string& first_error_line) {
  const SubcommandResult result = RunLine(arguments);
  EXPECT_EQ(result.status, status);
  EXPECT_EQ(result.standard_output, "");
  EXPECT_EQ(result.standard_error.substr(0, result.standard_error.find('\n')), first_error_line);
}

}  // namespace lumivant
