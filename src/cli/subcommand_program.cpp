/*
 * Carries one subcommand from the parsed command line to the exit status. Completion is answered
 * before the defaults file is read, and the defaults command before a refusal of that file ends
 * the run, so a broken file stops neither. For the others the defaults are merged in, the
 * printer's character set is checked, and a printer is made only when the subcommand asks for one.
 */
#include "cli/subcommand_program.h"

#include <algorithm>
#include <memory>
#include <string>

#include "cli/argument_readers.h"
#include "cli/completion_command.h"
#include "cli/defaults_command.h"
#include "cli/subcommands.h"
#include "command_line/standard_output.h"
#include "printer/printer_charset.h"
#include "printer/printer_path.h"
#include "printer/printer_wait_at_end.h"

namespace lumivant {

namespace {

constexpr int kUsageStatus = 2;

int WriteResult(const SubcommandResult& result) {
  // A failed write makes the status 1 whatever it was, even 2; standard error is still written.
  const int status = WriteStandardOutput(result.standard_output) ? result.status : 1;
  WriteStandardError(result.standard_error);
  return status;
}

}  // namespace

int RunSubcommandProgram(const CommandLine& given) {
  if (given.command == "completion") return WriteResult(RunCompletionCommand(given));
  const Defaults defaults = ReadDefaults(given, DefaultsEnvironment::OfProcess());
  if (given.command == "defaults") return WriteResult(RunDefaultsCommand(given, defaults));
  if (!defaults.refusal.empty()) {
    WriteStandardError(defaults.refusal);
    return kUsageStatus;
  }
  const CommandLine line = WithDefaults(given, defaults.file);
  const std::optional<PrinterCharset> charset = PrinterCharsetFromEnvironment();
  // A character set that cannot be used stops only a run that prints.
  if (!charset && line.Has("printer")) {
    WriteStandardError(PrinterCharsetRefusal());
    return kUsageStatus;
  }
  // Held out here so that the reference the lambda gives stays valid and the printer can still be
  // waited for below.
  std::unique_ptr<PrinterPort> printer;
  const SubcommandResult result = RunSubcommand(
      line, [&printer, &charset](const std::optional<std::string>& path) -> PrinterPort& {
        printer = ProgramPrinter(path, charset.value_or(PrinterCharset::CodePage437));
        return *printer;
      });
  int status = WriteStandardOutput(result.standard_output) ? result.status : 1;
  WriteStandardError(result.standard_error);
  if (printer) {
    // A printer command still delivering the printout is waited for: the printout is only done
    // when it has ended well.
    const std::string prefix = Prefix(line.command);
    const PrinterWorkLeft work = WaitForPrinterAtEnd(*printer, prefix);
    for (const Error& failed : work.failed) WriteStandardError(prefix + failed.Reason() + "\n");
    if (!work.unfinished.empty()) WriteStandardError(prefix + work.unfinished + "\n");
    // Lifts 0 to 1 and never lowers a status already set.
    if (!work.failed.empty() || !work.unfinished.empty()) status = std::max(status, 1);
  }
  return status;
}

}  // namespace lumivant
