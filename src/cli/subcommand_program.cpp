#include "cli/subcommand_program.h"

#include <memory>

#include "cli/locale_characters.h"
#include "cli/subcommands.h"
#include "command_line/standard_output.h"
#include "printer/printer_charset.h"
#include "printer/printer_device.h"
#include "printer/printer_path.h"

namespace lumivant {

namespace {
constexpr int kUsageStatus = 2;
}  // namespace

int RunSubcommandProgram(const CommandLine& line) {
  // Arguments are read, and standard output written, in the locale's character set.
  SetCharacterLocaleFromEnvironment();
  const std::optional<PrinterCharset> charset = PrinterCharsetFromEnvironment();
  if (!charset && line.Has("printer")) {
    WriteStandardError(PrinterCharsetRefusal());
    return kUsageStatus;
  }
  std::unique_ptr<PrinterPort> printer;
  const SubcommandResult result = RunSubcommand(
      line, [&printer, &charset](const std::optional<std::string>& path) -> PrinterPort& {
        printer =
            InPrinterCharset(PrinterForPath(path.value_or(PrinterDevice::PathFromEnvironment())),
                             charset.value_or(PrinterCharset::CodePage437));
        return *printer;
      });
  if (!WriteStandardOutput(result.standard_output)) return 1;
  WriteStandardError(result.standard_error);
  return result.status;
}

}  // namespace lumivant
