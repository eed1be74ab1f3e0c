// The kit on the page: a command line of the subcommands run by the command line's own
// dispatcher, its status and outputs kept for the page to read. A module of its own, apart
// from the console's: it never waits, so it has no suspended session to disturb and no program
// state to share with one.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/argument_readers.h"
#include "cli/subcommands.h"
#include "command_line/option_table.h"
#include "console/printer.h"
#include "shell/program_options.h"

namespace lumivant {
namespace {

constexpr int kUsageStatus = 2;

// --printer is refused as an argument the page cannot take, once the line is otherwise sound,
// so that every other refusal and the help come first, as they do on the terminal.
PrinterForPathFunction NoPrinter(const std::string& command) {
  return [command](const std::optional<std::string>&) -> PrinterPort& {
    throw ArgumentRefused{Prefix(command) +
                          "--printer: the page has no printer; without --printer the text is "
                          "shown on the page"};
  };
}

// As the program answers a command line, without its terminal: a subcommand (or help), and the
// program's own --help and --version; what would start the console or write a file is refused.
SubcommandResult RunLine(const std::vector<std::string>& words) {
  const CommandLine line = ReadCommandLine(words);
  if (!line.command.empty()) {
    if (line.problem.empty() && line.Has("version") && !line.Has("help")) {
      return {0, VersionText(), ""};
    }
    return RunSubcommand(line, NoPrinter(line.command));
  }
  const ParsedOptions parsed = ReadProgramOptions(line);
  if (!parsed.error.empty()) return {kUsageStatus, "", parsed.error + "\n"};
  if (parsed.options.help) return {0, HelpText() + "\n" + SubcommandsOverview(), ""};
  if (parsed.options.version) return {0, VersionText(), ""};
  return {kUsageStatus, "",
          "lumivant: the page runs the subcommands alone (lumivant help lists them); the "
          "console is beside them\n"};
}

SubcommandResult last;

}  // namespace
}  // namespace lumivant

extern "C" {

// Runs the words of a command line after the program's name, each ended by a NUL byte, `size`
// bytes in all, in UTF-8 (the locale's set on the page); gives the exit status.
EMSCRIPTEN_KEEPALIVE int lumivant_kit_run(const char* words, std::size_t size) {
  using namespace lumivant;
  std::vector<std::string> split;
  for (std::size_t start = 0; start < size;) {
    std::string word(words + start);
    start += word.size() + 1;
    split.push_back(std::move(word));
  }
  try {
    last = RunLine(split);
  } catch (const std::exception& failure) {
    // Nothing the page is given may end the module without a word.
    last = {1, "", std::string("lumivant: ") + failure.what() + "\n"};
  }
  return last.status;
}

// What the last run wrote: standard output (`stream` 1) or standard error (2), and its size.
EMSCRIPTEN_KEEPALIVE const char* lumivant_kit_output(int stream) {
  return (stream == 1 ? lumivant::last.standard_output : lumivant::last.standard_error).data();
}

EMSCRIPTEN_KEEPALIVE std::size_t lumivant_kit_output_size(int stream) {
  return (stream == 1 ? lumivant::last.standard_output : lumivant::last.standard_error).size();
}
}
