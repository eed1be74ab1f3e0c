/*
 * Turns a command line into a status and two texts, leaving the writing of them to the caller.
 * RunSubcommand looks the command up, ReadOptions checks the options and refuses by throwing, the
 * command's run function works out an Outcome, and one format of it is rendered. Text goes through
 * SendCopy either way, into memory for standard output or to the caller's printer, so both get the
 * same layout. Once the command is found, refusals and standard exceptions come back as a status
 * and a message.
 */
#include "cli/subcommands.h"

#include <optional>

#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "cli/report.h"
#include "cli/subcommand.h"
#include "console/error.h"
#include "console/locale_characters.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "flash/flash_table.h"

namespace lumivant {

namespace {

// The options every subcommand takes, as its help tells them: --format with the formats the
// subcommand has, --crlf refused with those that have no printer's line ends.
constexpr std::string_view kFormatsWithPicture =
    "  --format text|csv|json|svg\n"
    "                          the printer copy as text (the default), or the same values as\n"
    "                          CSV (a header line, CR LF line ends) or as one JSON object, or\n"
    "                          the chart as an SVG picture; all but text not with --printer\n"
    "  --crlf                  text with the printer's own CR LF line ends (CSV has them\n"
    "                          anyway); not with JSON or SVG\n";
// For subcommands whose draws_picture is false. A change to the --printer or --crlf checks in
// ReadOptions has to be told in both format texts.
constexpr std::string_view kFormats =
    "  --format text|csv|json  the printer copy as text (the default), or the same values as\n"
    "                          CSV (a header line, CR LF line ends) or as one JSON object; CSV\n"
    "                          and JSON not with --printer\n"
    "  --crlf                  text with the printer's own CR LF line ends (CSV has them\n"
    "                          anyway); not with JSON\n";
// Follows either format text. The exit statuses at its end are those that RunSubcommand returns,
// with the printer and standard output failures that the program adds.
constexpr std::string_view kOtherOptions =
    "  --printer [PATH]        send the text to the printer: PATH, or LUMIVANT_PRINTER, or\n"
    "                          /dev/lp0 (lumivant --help tells the printer paths); PATH is the\n"
    "                          next word unless that is an option, or --printer=PATH\n"
    "  --no-defaults           read no defaults file (lumivant defaults --help tells of it)\n"
    "  --help, -h              this text\n"
    "  --version               the version\n"
    "A value is the next word (--format csv) or follows \"=\" (--format=csv). \"--\" ends the\n"
    "options; a negative number (-60, -.5) is an argument all the same.\n"
    "Numbers are read as at the program's prompts: 2.5E1 and 2.5D1 are 25, &H10 is 16; an\n"
    "empty or blank argument, or a blank inside a number, is refused.\n"
    "Texts are read in the locale's character set and must be in the printer's (code page\n"
    "437), without control characters, at most 255 characters, as at the prompts.\n"
    "Standard output is in the locale's character set; printouts in code page 437, or in\n"
    "UTF-8 with LUMIVANT_PRINTER_CHARSET=utf-8.\n"
    "Numbers in CSV and JSON carry the digits the chart shows; a CSV text that begins with\n"
    "=, +, -, @, a tab or a carriage return gets a leading ', so that a spreadsheet never\n"
    "takes it for a formula.\n"
    "Exit status: 0 done, 1 the values cannot be worked (the message says why), the printer\n"
    "failed or standard output could not be written, 2 an argument that cannot be read.\n";

std::string CommonOptions(const Subcommand& command) {
  return "Options, in any order, before, among or after the arguments:\n" +
         std::string(command.draws_picture ? kFormatsWithPicture : kFormats) +
         std::string(kOtherOptions);
}

// Checks only how many arguments there are; what they say is left to the command's run function.
void CheckArgumentCount(const Subcommand& command, const Options& options) {
  const std::size_t given = options.positionals.size();
  // Tested before the general limit so that too many units are refused with the number allowed,
  // not with "unexpected argument".
  if (command.takes_units && given > FLASH_SLOTS) {
    throw Refusal(command, "at most " + std::to_string(FLASH_SLOTS) + " flash units");
  }
  // Most subcommands take their arguments exactly; flash one unit or more; stack and card a
  // range of counts.
  std::size_t fewest = command.positionals.size();
  // A most_arguments of 0 leaves the count exact: with two names in positionals, one argument is
  // too few and three are too many.
  std::size_t most = command.positionals.size();
  if (command.takes_units) {
    fewest = 1;
    most = FLASH_SLOTS;
  } else if (command.most_arguments > 0) {
    fewest = command.fewest_arguments;
    most = command.most_arguments;
  }
  if (given > most) {
    // Index `most` is the first argument too many: with at most 2 and 3 given it is the third
    // word. The test above keeps the index in range.
    throw Refusal(command, "unexpected argument " + Quoted(options.positionals[most]));
  }
  if (given >= fewest) return;
  std::string names;
  for (std::string_view name : command.positionals) names += " " + std::string(name);
  throw Refusal(command, "expects" + names);
}

// The order decides which message is given: a word that could not be read comes first, then help,
// then the argument count, a required option and the pairs that exclude each other.
Options ReadOptions(const Subcommand& command, const CommandLine& line) {
  if (!line.problem.empty()) throw Refusal(command, line.problem);
  Options options;
  // Only a pointer is kept, so the command line must outlive these options.
  options.line = &line;
  options.positionals = line.arguments;
  options.help = line.Has("help");
  options.format = FormatOption(command, line);
  options.crlf = line.Has("crlf");
  options.to_printer = line.Has("printer");
  options.printer_path = line.Value("printer");
  // Help returns before the argument count and the required option are checked, so that --help
  // works with nothing else given.
  if (options.help) return options;
  // "--printer=" gives an empty path and is refused; --printer alone gives no path and leaves the
  // choice to the caller's function.
  if (options.printer_path && options.printer_path->empty()) {
    throw Refusal(command, "option \"--printer\" needs a value");
  }
  CheckArgumentCount(command, options);
  const std::string_view required = command.required_option;
  // The text holds the option's name and then, after a blank, the word for its value. From "format
  // FORMAT" the lookup takes "format", while the message shows the whole. Without a blank, find
  // gives npos and the whole text is the name.
  if (!required.empty() && !line.Value(required.substr(0, required.find(' ')))) {
    throw Refusal(command, "needs --" + std::string(required));
  }
  if (options.to_printer && options.format != Format::Text) {
    throw Refusal(command, "--printer prints text only");
  }
  // CSV has the CR LF line ends anyway; JSON and SVG have no printer's line ends to take.
  if (options.crlf && (options.format == Format::Json || options.format == Format::Svg)) {
    throw Refusal(command, "--crlf is for text and CSV");
  }
  return options;
}

// The printer copy as the printer gets it: through the printer stream, so that zones, column
// moves and the break after the 80th character are the printer's own.
void SendCopy(const std::vector<Statement>& copy, PrinterPort& port) {
  // Output is built over a screen as well as a printer stream; what lands on this screen is
  // dropped.
  Screen unused_screen;
  PrinterStream stream(port);
  Output out(unused_screen, stream);
  for (const Statement& statement : copy) out.Print(statement);
  // Has to follow the last statement, as it ends the printout and tells what failed. Only the
  // first failure is thrown on.
  const std::vector<Error> failed = stream.EndPrintout();
  if (!failed.empty()) throw failed.front();
}

// Prints into memory, so the text has the zones and line breaks of a real printout, and then drops
// the CR of the line ends unless they are asked for.
std::string CopyText(const std::vector<Statement>& copy, bool crlf) {
  MemoryPrinterPort memory;
  SendCopy(copy, memory);
  std::string text = memory.text();
  if (crlf) return text;
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped: "A\r\nB\rC" becomes "A\nB\rC", and a CR at the
    // very end stays. The length test keeps i + 1 inside the text.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

// Shared by "help NAME" and "NAME --help", so both give the same text.
std::string HelpText(const Subcommand& command) {
  return "usage: " + std::string(command.usage) + "\n\n" + std::string(command.details) + "\n" +
         CommonOptions(command);
}

// Answers from the arguments alone. A refusal has status 2 and puts the overview on standard
// error; help that was asked for goes to standard output with status 0.
SubcommandResult Help(const CommandLine& line) {
  const auto refused = [](const std::string& why) -> SubcommandResult {
    return {2, "", "lumivant help: " + why + "\n" + SubcommandsOverview()};
  };
  if (!line.problem.empty()) return refused(line.problem);
  if (line.arguments.empty()) return {0, SubcommandsOverview(), ""};
  // A topic, not looked up as a subcommand. With a further word after it, it goes on to the lookup
  // like other names.
  if (line.arguments[0] == "sensors" && line.arguments.size() == 1) {
    return {0, SensorFormatsHelp(), ""};
  }
  const Subcommand* command = FindSubcommand(line.arguments[0]);
  if (command == nullptr) return refused("no subcommand " + Quoted(line.arguments[0]));
  if (line.arguments.size() > 1) {
    return refused("unexpected argument " + Quoted(line.arguments[1]));
  }
  return {0, HelpText(*command), ""};
}

}  // namespace

std::string SubcommandsOverview() {
  std::string text = "Subcommands (lumivant help NAME tells more):\n";
  for (const Subcommand* command : Subcommands()) {
    std::string name(command->name);
    // Pads the name to a column of ten, so "stack" gets five blanks and the summaries line up. A
    // longer name would be cut.
    name.resize(10, ' ');
    text += "  " + name + std::string(command->summary) + "\n";
  }
  text += "lumivant help sensors lists the camera formats of --sensor.\n";
  return text;
}

// The printer function is called at most once, and only after the run function has returned, so
// values that cannot be worked never open a printer.
SubcommandResult RunSubcommand(const CommandLine& line,
                               const PrinterForPathFunction& printer_for_path) {
  if (line.command == "help") return Help(line);
  const Subcommand* command = FindSubcommand(line.command);
  if (command == nullptr) {
    return {2, "",
            "lumivant: no subcommand " + Quoted(line.command) + "\n" + SubcommandsOverview()};
  }
  // Help and unknown names are answered before this block, since the handlers below need the
  // command's name for their messages.
  try {
    const Options options = ReadOptions(*command, line);
    if (options.help) return {0, HelpText(*command), ""};
    const Outcome outcome = command->run(*command, options);
    // The printer copy and the report hold the program's character set; standard output is in
    // the locale's.
    switch (options.format) {
      // The picture is given as it is, without the change to the locale's character set that CSV
      // and text get.
      case Format::Svg:
        return {0, outcome.picture, ""};
      case Format::Csv: {
        const std::string csv = RenderCsv(outcome.report);
        return {0, LocaleTextOf(csv, LocaleCharacters::For(csv)), ""};
      }
      case Format::Json: {
        // JSON's texts are UTF-8; in a locale of another set they are written as \u escapes.
        const std::string json = RenderJson(outcome.report, false);
        // The character set is chosen from the rendered text, so the unescaped JSON has to be made
        // first; it is rendered again with escapes only where the locale is not UTF-8.
        if (LocaleCharacters::For(json).utf8()) return {0, json, ""};
        return {0, RenderJson(outcome.report, true), ""};
      }
      case Format::Text:
        break;
    }
    if (!options.to_printer) {
      const std::string text = CopyText(outcome.printer_copy, options.crlf);
      return {0, LocaleTextOf(text, LocaleCharacters::For(text)), ""};
    }
    // Covers getting the printer, its title and the sending. An Error from the run function or
    // from CopyText goes to the outer handler, which words it by its code.
    try {
      PrinterPort& printer = printer_for_path(options.printer_path);
      printer.SetTitle(command->printout_title);
      SendCopy(outcome.printer_copy, printer);
    } catch (const Error& error) {
      // As the program tells it: the printer's path and the system's word for the cause.
      return {1, "", Prefix(command->name) + error.Reason() + "\n"};
    }
    // The copy has been handed over. RunSubcommandProgram may still raise the status once the
    // printer's remaining work has ended.
    return {0, "", ""};
  } catch (const ArgumentRefused& refused) {
    // The refusal's message is given without a prefix; only the line end is added.
    return {2, "", refused.message + "\n"};
  } catch (const ValuesFault& fault) {
    // Tells what was being worked before the error's own text, in the form "what: error".
    return {1, "",
            Prefix(command->name) + fault.what + ": " + std::string(ErrorText(fault.error.code())) +
                "\n"};
  } catch (const Error& error) {
    return {1, "", Prefix(command->name) + std::string(ErrorText(error.code())) + "\n"};
  } catch (const std::exception& failure) {
    // Nothing the command line is given may end the program without a word.
    return {1, "", Prefix(command->name) + failure.what() + "\n"};
  }
}

}  // namespace lumivant
