#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/error.h"
#include "console/printer.h"

namespace lumivant {

// What is left of the printer's work once the program has waited for it at its end.
struct PrinterWorkLeft {
  // Printouts that failed after they had gone out (as PrinterPort::TakeFailedPrintouts).
  std::vector<Error> failed;
  // "printer |lpr: unfinished (...)" when the wait was stopped with a command still working;
  // otherwise empty.
  std::string unfinished;
};

// At the program's end, once the terminal is the shell's again: ends the printout in progress
// and waits for the printer commands that are still working on printouts (a printer that is no
// command has nothing to wait for). When that takes more than a second it says on standard
// error, after `prefix` ("lumivant: "), what it waits for; Ctrl+C (SIGINT) stops the wait and
// leaves what still works to itself, unfinished.
PrinterWorkLeft WaitForPrinterAtEnd(PrinterPort& printer, std::string_view prefix);

}  // namespace lumivant
