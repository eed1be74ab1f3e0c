#include "cli/subcommands.h"

#include <algorithm>
#include <optional>

#include "cli/report.h"
#include "console/entry_reader.h"
#include "console/error.h"
#include "console/output.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "required_aperture/required_aperture.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

namespace {

// An argument or option the subcommand cannot take: a one-line message, exit status 2.
struct ArgumentRefused {
  std::string message;
};

enum class Format { Text, Csv, Json };

struct Options {
  Format format = Format::Text;
  bool crlf = false;
  bool to_printer = false;
  bool feet = false;
  std::optional<std::string> film_speed;
  bool help = false;
  std::vector<std::string> positionals;
};

// What a subcommand makes of its arguments: the printer copy and the same values for programs.
struct Outcome {
  std::vector<Statement> printer_copy;
  Report report;
};

struct Subcommand {
  std::string_view name;
  std::string_view printout_title;
  std::string_view summary;
  std::string_view usage;
  std::string_view details;  // what it prints, the fields, an example
  std::vector<std::string_view> positionals;
  bool takes_feet = false;
  bool takes_film_speed = false;
  bool takes_units = false;  // one to ten DESCRIPTION:GUIDE:ASA arguments
  Outcome (*run)(const Subcommand& command, const Options& options) = nullptr;
};

constexpr std::string_view kCommonOptions =
    "Options:\n"
    "  --format text|csv|json  the printer copy as text (the default), or the same values as\n"
    "                          CSV (a header line, CR LF line ends) or as one JSON object\n"
    "  --crlf                  text with the printer's own CR LF line ends\n"
    "  --printer               send the text to the printer (LUMIVANT_PRINTER, or /dev/lp0)\n"
    "Numbers are read as at the program's prompts: 2.5E1 and 2.5D1 are 25, &H10 is 16.\n"
    "Numbers in CSV and JSON carry the digits the chart shows.\n"
    "Exit status: 0 done, 1 the values cannot be worked (the message says why) or the printer\n"
    "failed, 2 an argument that cannot be read.\n";

std::string Prefix(std::string_view name) {
  return "lumivant " + std::string(name) + ": ";
}

// A number argument, read exactly as a prompt reads its entry.
float NumberArgument(const Subcommand& command, std::string_view name, const std::string& text) {
  const NumberEntry entry = ReadNumberEntry(text);
  std::string reason;
  switch (entry.problem) {
    case EntryProblem::None:
      return entry.value;
    case EntryProblem::Unreadable:
      reason = "Redo from start";
      break;
    case EntryProblem::Overflow:
      reason = "Overflow";
      break;
    case EntryProblem::TypeMismatch:
      reason = "Type mismatch";
      break;
  }
  throw ArgumentRefused{Prefix(command.name) + std::string(name) + " \"" + text + "\": " + reason};
}

// A negative number is an argument, not an option.
bool IsOption(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char next = argument[1];
  return !(next == '.' || (next >= '0' && next <= '9'));
}

Options ParseOptions(const Subcommand& command, const std::vector<std::string>& arguments) {
  Options options;
  const auto refuse = [&](const std::string& why) -> ArgumentRefused {
    return ArgumentRefused{Prefix(command.name) + why + "\nusage: " + std::string(command.usage)};
  };
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (options_ended || !IsOption(argument)) {
      options.positionals.push_back(argument);
      continue;
    }
    const std::size_t equals = argument.find('=');
    const std::string option = argument.substr(0, equals);
    std::optional<std::string> value;
    if (equals != std::string::npos) value = argument.substr(equals + 1);
    const auto take_value = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= arguments.size()) throw refuse("option " + option + " needs a value");
      return arguments[++i];
    };
    if (option == "--") {
      options_ended = true;
    } else if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--format") {
      const std::string format = take_value();
      if (format == "text") {
        options.format = Format::Text;
      } else if (format == "csv") {
        options.format = Format::Csv;
      } else if (format == "json") {
        options.format = Format::Json;
      } else {
        throw refuse("unknown format \"" + format + "\" (text, csv or json)");
      }
    } else if (option == "--crlf" && !value) {
      options.crlf = true;
    } else if (option == "--printer" && !value) {
      options.to_printer = true;
    } else if (option == "--feet" && !value && command.takes_feet) {
      options.feet = true;
    } else if (option == "--film-speed" && command.takes_film_speed) {
      options.film_speed = take_value();
    } else {
      throw refuse("unknown option " + argument);
    }
  }
  if (options.help) return options;
  const std::size_t wanted = command.positionals.size();
  const std::size_t given = options.positionals.size();
  if (command.takes_units ? (given < 1 || given > 10) : given != wanted) {
    std::string names;
    for (std::string_view name : command.positionals) names += " " + std::string(name);
    throw refuse("expects" + names);
  }
  if (command.takes_film_speed && !options.film_speed) throw refuse("needs --film-speed ASA");
  if (options.to_printer && options.format != Format::Text) {
    throw refuse("--printer prints text only");
  }
  return options;
}

// The printer copy as the printer gets it: through the printer stream, so that zones, column
// moves and the break after the 80th character are the printer's own.
void SendCopy(const std::vector<Statement>& copy, PrinterPort& port) {
  Screen unused_screen;
  PrinterStream stream(port);
  Output out(unused_screen, stream);
  for (const Statement& statement : copy) out.Print(statement);
  stream.EndPrintout();
}

std::string CopyText(const std::vector<Statement>& copy, bool crlf) {
  MemoryPrinterPort memory;
  SendCopy(copy, memory);
  std::string text = memory.text();
  if (crlf) return text;
  std::string lf;
  lf.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return lf;
}

// --- depth of field ---

Outcome DepthOfField(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  DepthOfFieldValues values;
  values.FocalLengthMm = NumberArgument(command, "FOCAL", args[0]);
  values.WidestAperture = NumberArgument(command, "WIDEST", args[1]);
  values.SmallestAperture = NumberArgument(command, "SMALLEST", args[2]);
  values.FocusDistance = NumberArgument(command, "DISTANCE", args[3]);
  values.FeetMode = options.feet;
  values.PrintPass = true;

  Outcome outcome;
  outcome.printer_copy = DepthOfFieldPrinterCopy(values);
  const bool feet = values.FeetMode;
  const float focus = WrittenDistance(values.FocusDistance, feet);
  const std::string unit = feet ? "feet" : "inches";
  Report& report = outcome.report;
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"widest_aperture", values.WidestAperture},
                {"smallest_aperture", values.SmallestAperture},
                {"focus_distance", focus},
                {"unit", unit}};
  report.list_name = "rows";
  for (const ChartRow& row : ChartRows(values)) {
    Field far{"far_limit", {}};
    if (row.distances.FarLimit >= 0) far.value = WrittenDistance(row.distances.FarLimit, feet);
    const Record record = {
        {"aperture", row.Aperture},
        {"near_limit", WrittenDistance(row.distances.NearLimit, feet)},
        far,
        {"hyperfocal_distance", WrittenDistance(row.distances.HyperfocalDistance, feet)}};
    report.list.push_back(record);
    Record line = {{"focus_distance", focus}, {"unit", unit}};
    line.insert(line.end(), record.begin(), record.end());
    report.csv_lines.push_back(line);
  }
  return outcome;
}

// --- required aperture ---

Outcome RequiredAperture(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const RequiredApertureValues values = ComputeRequiredAperture(
      NumberArgument(command, "FOCAL", args[0]), NumberArgument(command, "NEAR", args[1]),
      NumberArgument(command, "FAR", args[2]));
  Outcome outcome;
  outcome.printer_copy = RequiredAperturePrinterCopy(values);
  outcome.report.top = {{"focal_length_mm", values.FocalLengthMm},
                        {"desired_near_limit", values.DesiredNearLimit},
                        {"desired_far_limit", values.DesiredFarLimit},
                        {"focal_length_in", values.FocalLengthIn},
                        {"focus_distance", values.FocusDistance},
                        {"required_aperture", values.RequiredAperture},
                        {"unit", std::string("inches")}};
  outcome.report.csv_lines = {outcome.report.top};
  return outcome;
}

const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> commands = [] {
    std::vector<Subcommand> list;
    list.push_back(
        {"dof",
         kDepthOfFieldPrintoutTitle,
         "the depth-of-field chart over the full-stop series",
         "lumivant dof FOCAL WIDEST SMALLEST DISTANCE [--feet] [--format text|csv|json] [--crlf] "
         "[--printer]",
         "Prints the depth-of-field chart as the printer gets it: the lens line, the column\n"
         "heads, the rule and one row per aperture, from the widest aperture WIDEST through the\n"
         "full-stop series up to the smallest SMALLEST, for a lens of FOCAL millimetres focused\n"
         "at DISTANCE inches. --feet writes the distances in feet.\n"
         "Fields: focal_length_mm, widest_aperture, smallest_aperture, focus_distance, unit\n"
         "(inches or feet); rows of aperture, near_limit, far_limit (null, or an empty CSV\n"
         "field, where the chart says INFINITY), hyperfocal_distance. A CSV line per row.\n"
         "Example: lumivant dof 50 1.8 22 120 --feet\n",
         {"FOCAL", "WIDEST", "SMALLEST", "DISTANCE"},
         true,
         false,
         false,
         &DepthOfField});
    list.push_back(
        {"aperture",
         kRequiredAperturePrintoutTitle,
         "the focus distance and f-number for a wanted near and far limit",
         "lumivant aperture FOCAL NEAR FAR [--format text|csv|json] [--crlf] [--printer]",
         "Prints the required-aperture result as the printer gets it: for a lens of FOCAL\n"
         "millimetres, the distance to focus on and the f-number that make everything from NEAR\n"
         "to FAR inches sharp.\n"
         "Fields: focal_length_mm, desired_near_limit, desired_far_limit, focal_length_in,\n"
         "focus_distance, required_aperture, unit (inches). One CSV line.\n"
         "Example: lumivant aperture 50 60 120\n",
         {"FOCAL", "NEAR", "FAR"},
         false,
         false,
         false,
         &RequiredAperture});
    return list;
  }();
  return commands;
}

const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand& command : Subcommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

std::string HelpText(const Subcommand& command) {
  return "usage: " + std::string(command.usage) + "\n\n" + std::string(command.details) + "\n" +
         std::string(kCommonOptions);
}

SubcommandResult Help(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) return {0, SubcommandsOverview(), ""};
  if (const Subcommand* command = FindSubcommand(arguments[1]); command && arguments.size() == 2) {
    return {0, HelpText(*command), ""};
  }
  return {2, "", "lumivant help: no subcommand \"" + arguments[1] + "\"\n" + SubcommandsOverview()};
}

}  // namespace

bool IsSubcommand(std::string_view word) {
  return word == "help" || FindSubcommand(word);
}

std::string SubcommandsOverview() {
  std::string text = "Subcommands (lumivant help NAME tells more):\n";
  for (const Subcommand& command : Subcommands()) {
    std::string name(command.name);
    name.resize(10, ' ');
    text += "  " + name + std::string(command.summary) + "\n";
  }
  return text;
}

SubcommandResult RunSubcommand(const std::vector<std::string>& arguments, PrinterPort& printer) {
  if (arguments.empty()) return {2, "", SubcommandsOverview()};
  if (arguments[0] == "help") return Help(arguments);
  const Subcommand* command = FindSubcommand(arguments[0]);
  if (command == nullptr) {
    return {2, "", "lumivant: no subcommand \"" + arguments[0] + "\"\n" + SubcommandsOverview()};
  }
  try {
    const Options options = ParseOptions(*command, arguments);
    if (options.help) return {0, HelpText(*command), ""};
    const Outcome outcome = command->run(*command, options);
    switch (options.format) {
      case Format::Csv:
        return {0, RenderCsv(outcome.report), ""};
      case Format::Json:
        return {0, RenderJson(outcome.report), ""};
      case Format::Text:
        break;
    }
    if (!options.to_printer) return {0, CopyText(outcome.printer_copy, options.crlf), ""};
    try {
      printer.SetTitle(command->printout_title);
      SendCopy(outcome.printer_copy, printer);
    } catch (const Error& error) {
      return {1, "",
              Prefix(command->name) + "printer: " + std::string(ErrorText(error.code())) + "\n"};
    }
    return {0, "", ""};
  } catch (const ArgumentRefused& refused) {
    return {2, "", refused.message + "\n"};
  } catch (const Error& error) {
    return {1, "", Prefix(command->name) + std::string(ErrorText(error.code())) + "\n"};
  }
}

}  // namespace lumivant
