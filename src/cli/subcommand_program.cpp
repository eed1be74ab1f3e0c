#include "cli/subcommand_program.h"

#include <memory>

#include "cli/subcommands.h"
#include "command_line/standard_output.h"
#include "printer/printer_device.h"
#include "printer/printer_path.h"

namespace lumivant {

int RunSubcommandProgram(const CommandLine& line) {
  std::unique_ptr<PrinterPort> printer;
  const SubcommandResult result =
      RunSubcommand(line, [&printer](const std::optional<std::string>& path) -> PrinterPort& {
        printer = PrinterForPath(path.value_or(PrinterDevice::PathFromEnvironment()));
        return *printer;
      });
  if (!WriteStandardOutput(result.standard_output)) return 1;
  WriteStandardError(result.standard_error);
  return result.status;
}

}  // namespace lumivant
