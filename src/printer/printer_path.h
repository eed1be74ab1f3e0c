#pragma once

#include <memory>
#include <string>

#include "console/printer.h"

namespace lumivant {

// The printer a printer path names: "cups:QUEUE" (or "cups:" for the default destination) a
// print queue, "|COMMAND" a command, anything else a device, named pipe or spool file. Nothing
// is opened until the first byte.
std::unique_ptr<PrinterPort> PrinterForPath(const std::string& path);

}  // namespace lumivant
