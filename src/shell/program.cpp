#include "shell/program.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/subcommand_program.h"
#include "cli/subcommands.h"
#include "command_line/option_table.h"
#include "command_line/standard_output.h"
#include "console/error_tally.h"
#include "printer/printer_charset.h"
#include "printer/printer_path.h"
#include "printer/printer_wait_at_end.h"
#include "shell/opening_screens.h"
#include "shell/program_options.h"
#include "shell/session.h"
#include "terminal/curses_terminal.h"
#include "terminal/picture_module.h"

namespace lumivant {

namespace {

constexpr int kUsageStatus = 2;

int WriteTitlePng(const std::string& path) {
  std::string failure;
  const PictureModule* pictures = PictureModule::Load(failure);
  if (pictures == nullptr) {
    std::fprintf(stderr, "lumivant: cannot write \"%s\": the picture module cannot be loaded: %s\n",
                 path.c_str(), failure.c_str());
    return 1;
  }
  try {
    pictures->WritePng(TitlePicture(), path);
    return 0;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

int WriteVersion() {
  return WriteStandardOutput(VersionText()) ? 0 : 1;
}

}  // namespace

int RunProgram(int argc, const char* const* argv) {
  const CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  // A subcommand answers without the terminal: nothing is drawn, nothing waits for a key.
  if (!line.command.empty()) {
    if (line.problem.empty() && line.Has("version") && !line.Has("help")) return WriteVersion();
    return RunSubcommandProgram(line);
  }
  const ParsedOptions parsed = ReadProgramOptions(line);
  if (!parsed.error.empty()) {
    WriteStandardError(parsed.error + "\n");
    return kUsageStatus;
  }
  if (parsed.options.help) {
    return WriteStandardOutput(HelpText() + "\n" + SubcommandsOverview()) ? 0 : 1;
  }
  if (parsed.options.version) return WriteVersion();
  if (parsed.options.title_png) return WriteTitlePng(*parsed.options.title_png);
  const std::optional<PrinterCharset> charset = PrinterCharsetFromEnvironment();
  if (!charset) {
    WriteStandardError(PrinterCharsetRefusal());
    return kUsageStatus;
  }

  std::unique_ptr<CursesTerminal> terminal;
  try {
    terminal = CursesTerminal::Start({.pictures = parsed.options.title});
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  // A spool file that reaches the file-size limit (ulimit -f) must refuse the write with EFBIG,
  // a printer error the program recovers from, rather than end the program with SIGXFSZ in the
  // middle of a printout and leave the terminal raw.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::unique_ptr<PrinterPort> printer = ProgramPrinter(parsed.options.printer, *charset);
  auto [status, abandoned] = RunSessionToEnd(*terminal, *printer);
  terminal.reset();
  // A printer command still delivering a printout is waited for, with the terminal the shell's
  // again so that the user can read what is waited for and stop the wait.
  const PrinterWorkLeft work = WaitForPrinterAtEnd(*printer, "lumivant: ");
  for (const Error& failed : work.failed) abandoned.Count(failed);
  // Whatever vanished from the screen is accounted for.
  for (const std::string& line : abandoned.Lines()) std::fprintf(stderr, "%s\n", line.c_str());
  if (!work.unfinished.empty()) std::fprintf(stderr, "lumivant: %s\n", work.unfinished.c_str());
  return status;
}

}  // namespace lumivant
