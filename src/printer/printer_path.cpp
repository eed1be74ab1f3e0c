#include "printer/printer_path.h"

#include "modules/cups/cups_printer.h"
#include "printer/command_printer.h"
#include "printer/printer_device.h"

namespace lumivant {

std::unique_ptr<PrinterPort> PrinterForPath(const std::string& path) {
  if (CupsPrinter::Names(path)) {
    return std::make_unique<CupsPrinter>(path);
  }
  if (CommandPrinter::Names(path)) return std::make_unique<CommandPrinter>(path);
  return std::make_unique<PrinterDevice>(path);
}

}  // namespace lumivant
