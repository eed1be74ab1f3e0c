/*
 * Turns a printer path into the port that prints to it, by the form of the path, and wraps the
 * program's own printer in its charset.
 */
#include "printer/printer_path.h"

#include "printer/command_printer.h"
#include "printer/print_queue_port.h"
#include "printer/printer_device.h"

namespace lumivant {

std::unique_ptr<PrinterPort> PrinterForPath(const std::string& path) {
  if (PrintQueuePort::Names(path)) {
    return std::make_unique<PrintQueuePort>(path);
  }
  if (CommandPrinter::Names(path)) return std::make_unique<CommandPrinter>(path);
  return std::make_unique<PrinterDevice>(path);
}

std::unique_ptr<PrinterPort> ProgramPrinter(const std::optional<std::string>& path,
                                            PrinterCharset charset) {
  // The environment is read even when a path is given, because value_or's argument is evaluated
  // first.
  return InPrinterCharset(PrinterForPath(path.value_or(PrinterDevice::PathFromEnvironment())),
                          charset);
}

}  // namespace lumivant
