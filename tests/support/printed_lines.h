#pragma once

// A printer copy as the printer gets it, through the printer stream, read back as lines.

#include <sstream>
#include <string>
#include <vector>

#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"

namespace lumivant::testing {

// The lines of the printout, without their CR LF.
inline std::vector<std::string> PrintedLines(const std::vector<Statement>& copy) {
  MemoryPrinterPort port;
  PrinterStream stream(port);
  Screen unused_screen;
  Output out(unused_screen, stream);
  for (const Statement& statement : copy) out.Print(statement);
  std::vector<std::string> lines;
  std::istringstream in(port.text());
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace lumivant::testing
