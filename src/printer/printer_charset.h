#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/printer.h"

namespace lumivant {

// The character set printouts are written in, for the screens and the subcommands alike: code
// page 437, the program's own set, which a parallel printer prints; or UTF-8, for print queues
// of plain text and Unix text tools.
enum class PrinterCharset { CodePage437, Utf8 };

// The set LUMIVANT_PRINTER_CHARSET names: "cp437" (also "ibm437", "437"; the default, where it
// is unset or empty) or "utf-8" ("utf8"), in either case; nothing for another name.
std::optional<PrinterCharset> PrinterCharsetFromEnvironment();

// "lumivant: LUMIVANT_PRINTER_CHARSET \"NAME\": not cp437 or utf-8" and a line end.
std::string PrinterCharsetRefusal();

// `port` writing in `charset`: each code unchanged in code page 437; in UTF-8 as the character
// the screen shows for it, the printout's own carriage returns and line feeds unchanged.
std::unique_ptr<PrinterPort> InPrinterCharset(std::unique_ptr<PrinterPort> port,
                                              PrinterCharset charset);

}  // namespace lumivant
