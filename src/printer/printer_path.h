#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console/printer.h"
#include "printer/printer_charset.h"

namespace lumivant {

// The printer a printer path names: "cups:QUEUE" (or "cups:" for the default destination) a
// print queue, "|COMMAND" a command, anything else a device, named pipe or spool file. Nothing
// is opened until the first byte.
std::unique_ptr<PrinterPort> PrinterForPath(const std::string& path);

// The program's printer: the one at the printer path given, else at LUMIVANT_PRINTER's or
// /dev/lp0, writing in `charset`.
std::unique_ptr<PrinterPort> ProgramPrinter(const std::optional<std::string>& path,
                                            PrinterCharset charset);

}  // namespace lumivant
