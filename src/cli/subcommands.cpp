#include "cli/subcommands.h"

#include <optional>

#include "cli/chart_svg.h"
#include "cli/report.h"
#include "command_line/option_table.h"
#include "console/entry_reader.h"
#include "console/error.h"
#include "console/film_speeds.h"
#include "console/output.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "depth_of_field/distance_unit.h"
#include "flash/flash_light_values.h"
#include "flash/flash_table.h"
#include "flash/guide_number_chart.h"
#include "flash/guide_number_entries.h"
#include "flash/light_value.h"
#include "required_aperture/required_aperture.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

namespace {

// An argument or option the subcommand cannot take: a one-line message, exit status 2.
struct ArgumentRefused {
  std::string message;
};

enum class Format { Text, Csv, Json, Svg };

struct Options {
  Format format = Format::Text;
  bool crlf = false;
  bool to_printer = false;
  std::optional<std::string> printer_path;  // --printer PATH; otherwise the program's own
  bool help = false;
  std::vector<std::string> positionals;
  const CommandLine* line = nullptr;  // for the options of one subcommand alone (--feet)
};

// What a subcommand makes of its arguments: the printer copy and the same values for programs,
// or the chart as a picture.
struct Outcome {
  std::vector<Statement> printer_copy;
  Report report;
  std::string picture;  // SVG, made only for --format svg
};

struct Subcommand {
  std::string_view name;
  std::string_view printout_title;
  std::string_view summary;
  std::string_view usage;
  std::string_view details;  // what it prints, the fields, an example
  std::vector<std::string_view> positionals;
  bool takes_units = false;  // one to ten DESCRIPTION:GUIDE:ASA arguments
  std::string_view required_option = {};  // "film-speed ASA": refused without it

  // Takes --format svg.
  bool draws_picture = false;
  Outcome (*run)(const Subcommand& command, const Options& options) = nullptr;
};

constexpr std::string_view kCommonOptions =
    "Options, in any order, before, among or after the arguments:\n"
    "  --format text|csv|json  the printer copy as text (the default), or the same values as\n"
    "                          CSV (a header line, CR LF line ends) or as one JSON object\n"
    "  --crlf                  text with the printer's own CR LF line ends\n"
    "  --printer [PATH]        send the text to the printer: PATH, or LUMIVANT_PRINTER, or\n"
    "                          /dev/lp0 (lumivant --help tells the printer paths); PATH is the\n"
    "                          next word unless that is an option, or --printer=PATH\n"
    "  --help, -h              this text\n"
    "  --version               the version\n"
    "A value is the next word (--format csv) or follows \"=\" (--format=csv). \"--\" ends the\n"
    "options; a negative number (-60, -.5) is an argument all the same.\n"
    "Numbers are read as at the program's prompts: 2.5E1 and 2.5D1 are 25, &H10 is 16.\n"
    "Numbers in CSV and JSON carry the digits the chart shows.\n"
    "Exit status: 0 done, 1 the values cannot be worked (the message says why), the printer\n"
    "failed or standard output could not be written, 2 an argument that cannot be read.\n";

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

std::string TextArgument(const Subcommand& command, std::string_view name,
                         const std::string& text) {
  const TextEntry entry = ReadTextEntry(text);
  if (entry.problem != EntryProblem::None) {
    throw ArgumentRefused{Prefix(command.name) + std::string(name) + " \"" + text +
                          "\": Redo from start"};
  }
  return entry.value;
}

ArgumentRefused Refusal(const Subcommand& command, const std::string& why) {
  return ArgumentRefused{Prefix(command.name) + why + "\nusage: " + std::string(command.usage)};
}

Format FormatOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> format = line.Value("format");
  if (!format || *format == "text") return Format::Text;
  if (*format == "csv") return Format::Csv;
  if (*format == "json") return Format::Json;
  if (*format == "svg" && command.draws_picture) return Format::Svg;
  const std::string known = command.draws_picture ? "text, csv, json or svg" : "text, csv or json";
  throw Refusal(command, "unknown format \"" + *format + "\" (" + known + ")");
}

// --unit: the unit distances are typed and written in; inches where it is not given. --feet
// already names how the chart is written, so the two together are refused.
DistanceUnit UnitOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> symbol = line.Value("unit");
  if (!symbol) return DistanceUnit::Inches;
  if (line.Has("feet")) throw Refusal(command, "--feet and --unit cannot be given together");
  if (const std::optional<DistanceUnit> unit = DistanceUnitForSymbol(*symbol)) return *unit;
  throw Refusal(command, "unknown unit \"" + *symbol + "\" (in, ft, m, cm or mm)");
}

// --coc: the circle of confusion as a diameter in millimetres; the two-minute rule without it.
std::optional<float> CircleOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> text = line.Value("coc");
  if (!text) return std::nullopt;
  const float diameter = NumberArgument(command, "--coc", *text);
  if (!(diameter > 0)) {
    throw ArgumentRefused{Prefix(command.name) + "--coc \"" + *text + "\": not above 0"};
  }
  return diameter;
}

// --stops: rows per stop, 1 (full stops, without it), 2 or 3.
int StopsOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> text = line.Value("stops");
  if (!text) return 1;
  const float stops = NumberArgument(command, "--stops", *text);
  if (stops == 1 || stops == 2 || stops == 3) return static_cast<int>(stops);
  throw ArgumentRefused{Prefix(command.name) + "--stops \"" + *text + "\": not 1, 2 or 3"};
}

// The diameter given with --coc, or null under the two-minute rule.
Field CircleField(const std::optional<float>& CircleOfConfusionMm) {
  Field field{"coc_mm", {}};
  if (CircleOfConfusionMm) field.value = *CircleOfConfusionMm;
  return field;
}

void CheckArgumentCount(const Subcommand& command, const Options& options) {
  const std::size_t given = options.positionals.size();
  if (command.takes_units && given > FLASH_SLOTS) {
    throw Refusal(command, "at most " + std::to_string(FLASH_SLOTS) + " flash units");
  }
  if (command.takes_units ? given >= 1 : given == command.positionals.size()) return;
  std::string names;
  for (std::string_view name : command.positionals) names += " " + std::string(name);
  throw Refusal(command, "expects" + names);
}

Options ReadOptions(const Subcommand& command, const CommandLine& line) {
  if (!line.problem.empty()) throw Refusal(command, line.problem);
  Options options;
  options.line = &line;
  options.positionals = line.arguments;
  options.help = line.Has("help");
  options.format = FormatOption(command, line);
  options.crlf = line.Has("crlf");
  options.to_printer = line.Has("printer");
  options.printer_path = line.Value("printer");
  if (options.help) return options;
  if (options.printer_path && options.printer_path->empty()) {
    throw Refusal(command, "option \"--printer\" needs a value");
  }
  CheckArgumentCount(command, options);
  const std::string_view required = command.required_option;
  if (!required.empty() && !line.Value(required.substr(0, required.find(' ')))) {
    throw Refusal(command, "needs --" + std::string(required));
  }
  if (options.to_printer && options.format != Format::Text) {
    throw Refusal(command, "--printer prints text only");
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
  const std::vector<Error> failed = stream.EndPrintout();
  if (!failed.empty()) throw failed.front();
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
  const CommandLine& line = *options.line;
  DepthOfFieldValues values;
  values.FocalLengthMm = NumberArgument(command, "FOCAL", args[0]);
  values.WidestAperture = NumberArgument(command, "WIDEST", args[1]);
  values.SmallestAperture = NumberArgument(command, "SMALLEST", args[2]);
  const float typed_distance = NumberArgument(command, "DISTANCE", args[3]);
  values.FeetMode = line.Has("feet");
  values.Unit = UnitOption(command, line);
  values.CircleOfConfusionMm = CircleOption(command, line);
  values.RowsPerStop = StopsOption(command, line);
  values.FocusDistance = DistanceInInches(typed_distance, values.Unit);

  Outcome outcome;
  if (options.format == Format::Svg) {
    outcome.picture = DepthOfFieldSvg(values);
    return outcome;
  }
  // The chart's printout begins with an empty line, as P prints it.
  outcome.printer_copy = {{{"", EndLine}}};
  for (Statement& statement : DepthOfFieldPrinterCopy(values)) {
    outcome.printer_copy.push_back(std::move(statement));
  }
  const float focus = WrittenDistance(values, values.FocusDistance);
  const std::string unit(DistanceUnitName(WrittenUnit(values)));
  Report& report = outcome.report;
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"widest_aperture", values.WidestAperture},
                {"smallest_aperture", values.SmallestAperture},
                {"focus_distance", focus},
                {"unit", unit},
                CircleField(values.CircleOfConfusionMm)};
  report.list_name = "rows";
  report.csv_header = {"focus_distance", "unit",      "aperture",
                       "near_limit",     "far_limit", "hyperfocal_distance"};
  for (const ChartRow& row : ChartRows(values)) {
    Field far{"far_limit", {}};
    if (row.distances.FarLimit >= 0) far.value = WrittenDistance(values, row.distances.FarLimit);
    const Record record = {
        {"aperture", row.Aperture},
        {"near_limit", WrittenDistance(values, row.distances.NearLimit)},
        far,
        {"hyperfocal_distance", WrittenDistance(values, row.distances.HyperfocalDistance)}};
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
  const CommandLine& line = *options.line;
  // One after the other, so that the first argument that cannot be read is the one named.
  const float FocalLengthMm = NumberArgument(command, "FOCAL", args[0]);
  const float typed_near = NumberArgument(command, "NEAR", args[1]);
  const float typed_far = NumberArgument(command, "FAR", args[2]);
  const DistanceUnit unit = UnitOption(command, line);
  const std::optional<float> circle = CircleOption(command, line);
  const float DesiredNearLimit = DistanceInInches(typed_near, unit);
  const float DesiredFarLimit = DistanceInInches(typed_far, unit);
  RequiredApertureValues values =
      ComputeRequiredAperture(FocalLengthMm, DesiredNearLimit, DesiredFarLimit, circle);
  values.Unit = unit;

  Outcome outcome;
  outcome.printer_copy = RequiredAperturePrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"desired_near_limit", DistanceInUnit(values.DesiredNearLimit, unit)},
                {"desired_far_limit", DistanceInUnit(values.DesiredFarLimit, unit)},
                {"focal_length_in", values.FocalLengthIn},
                {"focus_distance", DistanceInUnit(values.FocusDistance, unit)},
                {"required_aperture", values.RequiredAperture},
                {"unit", std::string(DistanceUnitName(unit))}};
  // The CSV keeps its columns; only JSON names the circle.
  report.csv_lines = {report.top};
  report.top.push_back(CircleField(circle));
  return outcome;
}

// --- flash light values ---

// DESCRIPTION:GUIDE:ASA, split at its last two colons, so a description may hold colons too.
FlashUnit UnitArgument(const Subcommand& command, const std::string& text) {
  const std::size_t asa_colon = text.rfind(':');
  const std::size_t guide_colon = asa_colon == std::string::npos || asa_colon == 0
                                      ? std::string::npos
                                      : text.rfind(':', asa_colon - 1);
  if (guide_colon == std::string::npos) {
    throw ArgumentRefused{Prefix(command.name) + "unit \"" + text +
                          "\": expected DESCRIPTION:GUIDE:ASA"};
  }
  FlashUnit unit;
  unit.description = TextArgument(command, "DESCRIPTION", text.substr(0, guide_colon));
  unit.guide_number =
      NumberArgument(command, "GUIDE", text.substr(guide_colon + 1, asa_colon - guide_colon - 1));
  unit.film_speed = NumberArgument(command, "ASA", text.substr(asa_colon + 1));
  return unit;
}

Outcome FlashLightValueTable(const Subcommand& command, const Options& options) {
  const float table_film_speed =
      NumberArgument(command, "--film-speed", *options.line->Value("film-speed"));
  std::vector<FlashUnit> units;
  for (const std::string& argument : options.positionals) {
    units.push_back(UnitArgument(command, argument));
  }
  // As at the unit prompts: each light value is worked out when its unit is entered.
  FlashTable table{};
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    table[slot] = units[slot];
    table[slot].light_value = LightValue(units[slot].guide_number, units[slot].film_speed);
  }
  const FlashTableValues values = ComputeFlashTable(table, table_film_speed, FlashRows::Printed);

  Outcome outcome;
  outcome.printer_copy = FlashTablePrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"table_film_speed", table_film_speed}};
  report.list_name = "units";
  // The rows are the units whose light value is not 0, in slot order, as on paper.
  std::size_t row = 0;
  for (std::size_t slot = 0; slot < units.size(); ++slot) {
    if (table[slot].light_value == 0) continue;
    const FlashUnit& unit = table[slot];
    const Record record = {{"description", unit.description},
                           {"guide_number", unit.guide_number},
                           {"film_speed", unit.film_speed},
                           {"light_value", unit.light_value},
                           {"correct_guide_number", values.rows[row++].guide_number}};
    report.list.push_back(record);
    Record line = record;
    line.insert(line.begin() + 4, Field{"table_film_speed", table_film_speed});
    report.csv_lines.push_back(line);
  }
  report.total = {{"light_value", values.total_light_value},
                  {"guide_number", values.total_guide_number}};
  report.csv_lines.push_back({{"description", std::string("ALLFLASH")},
                              {"guide_number", {}},
                              {"film_speed", {}},
                              {"light_value", values.total_light_value},
                              {"table_film_speed", table_film_speed},
                              {"correct_guide_number", values.total_guide_number}});
  return outcome;
}

// --- guide-number chart ---

Outcome GuideNumbers(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const std::string description = TextArgument(command, "DESCRIPTION", args[0]);
  const float guide_number = NumberArgument(command, "GUIDE", args[1]);
  const float film_speed = NumberArgument(command, "ASA", args[2]);
  FilmSpeedCursor cursor;
  const GuideNumberChartValues values =
      ComputeGuideNumberChart(description, guide_number, film_speed, cursor);

  Outcome outcome;
  outcome.printer_copy = GuideNumberChartPrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"description", description},
                {"guide_number", guide_number},
                {"film_speed", film_speed},
                {"light_value", values.light_value}};
  report.list_name = "entries";
  for (const ChartEntry& entry : values.entries) {
    const Record record = {{"film_speed", entry.film_speed}, {"guide_number", entry.guide_number}};
    report.list.push_back(record);
    report.csv_lines.push_back(record);
  }
  return outcome;
}

// clang-format off
const std::vector<Subcommand>& Subcommands() {
  static const std::vector<Subcommand> commands = [] {
    std::vector<Subcommand> list;
    list.push_back(
        {.name = "dof",
         .printout_title = kDepthOfFieldPrintoutTitle,
         .summary = "the depth-of-field chart over full, half or third stops",
         .usage = "lumivant dof FOCAL WIDEST SMALLEST DISTANCE [--feet | --unit in|ft|m|cm|mm] "
                  "[--coc MM] [--stops 1|2|3] [--format text|csv|json|svg] [--crlf] "
                  "[--printer [PATH]]",
         .details =
         "Prints the depth-of-field chart as the printer gets it: the lens line, the column\n"
         "heads, the rule and one row per aperture, from the widest aperture WIDEST through the\n"
         "stop series up to the smallest SMALLEST, for a lens of FOCAL millimetres focused at\n"
         "DISTANCE inches. --feet writes the distances in feet.\n"
         "\n"
         "Units: --unit in|ft|m|cm|mm takes DISTANCE and writes every distance (the limits, the\n"
         "hyperfocal distance, the focus distance) in inches (the default), feet, metres,\n"
         "centimetres or millimetres. The arithmetic stays in inches, 25.4 mm to the inch. Not\n"
         "with --feet, which takes inches and writes feet.\n"
         "  Example: lumivant dof 50 1.8 22 3 --unit m\n"
         "Circle of confusion: by default 2 minutes of arc at the lens, so that it grows with the\n"
         "focal length (0.029 mm at 50 mm, 0.116 mm at 200 mm). --coc MM takes a diameter in\n"
         "millimetres instead, the same for every lens; it must be above 0. Common values, as a\n"
         "hint: full frame 0.03, APS-C 0.02, Micro Four Thirds 0.015, 6 x 6 0.05. The chart\n"
         "names it under the lens line.\n"
         "  Example: lumivant dof 50 1.8 22 120 --coc 0.03\n"
         "Stops: --stops 1 (the default) the full stops 1, 1.414214, 2, 2.828427 ...; 2 half\n"
         "stops 1, 1.189207, 1.414214, 1.681793 ...; 3 third stops 1, 1.122462, 1.259921,\n"
         "1.414214 ... Members within 5 per cent of WIDEST are skipped, as with full stops.\n"
         "  Example: lumivant dof 50 2.8 8 120 --stops 3\n"
         "Picture: --format svg draws the chart as SVG for a browser or an image viewer: a band\n"
         "per row from its near to its far limit (pointing at one shows its row), the hyperfocal\n"
         "distance marked, a line at the focused distance. Not with --printer.\n"
         "  Example: lumivant dof 50 1.8 22 3 --unit m --format svg > chart.svg\n"
         "\n"
         "Fields: focal_length_mm, widest_aperture, smallest_aperture, focus_distance, unit\n"
         "(inches, feet, metres, centimetres or millimetres), coc_mm (null under the 2-minute\n"
         "rule); rows of aperture, near_limit, far_limit (null, or an empty CSV field, where the\n"
         "chart says INFINITY), hyperfocal_distance. A CSV line per row, without coc_mm.\n"
         "Example: lumivant dof 50 1.8 22 120 --feet\n",
         .positionals = {"FOCAL", "WIDEST", "SMALLEST", "DISTANCE"},
         .draws_picture = true,
         .run = &DepthOfField});
    list.push_back(
        {.name = "aperture",
         .printout_title = kRequiredAperturePrintoutTitle,
         .summary = "the focus distance and f-number for a wanted near and far limit",
         .usage = "lumivant aperture FOCAL NEAR FAR [--unit in|ft|m|cm|mm] [--coc MM] "
                  "[--format text|csv|json] [--crlf] [--printer [PATH]]",
         .details =
         "Prints the required-aperture result as the printer gets it: for a lens of FOCAL\n"
         "millimetres, the distance to focus on and the f-number that make everything from NEAR\n"
         "to FAR inches sharp.\n"
         "\n"
         "Units: --unit in|ft|m|cm|mm takes NEAR and FAR and writes them and the focus distance\n"
         "in inches (the default), feet, metres, centimetres or millimetres; the sentences name\n"
         "the unit in words. The arithmetic stays in inches, 25.4 mm to the inch.\n"
         "  Example: lumivant aperture 50 1.5 3 --unit m\n"
         "Circle of confusion: by default 2 minutes of arc at the lens, so that it grows with the\n"
         "focal length (0.029 mm at 50 mm). --coc MM takes a diameter in millimetres instead,\n"
         "the same for every lens; it must be above 0. Common values, as a hint: full frame\n"
         "0.03, APS-C 0.02, Micro Four Thirds 0.015, 6 x 6 0.05. A last line names it.\n"
         "  Example: lumivant aperture 50 1.5 3 --unit m --coc 0.02\n"
         "\n"
         "Fields: focal_length_mm, desired_near_limit, desired_far_limit, focal_length_in,\n"
         "focus_distance, required_aperture, unit (inches, feet, metres, centimetres or\n"
         "millimetres), coc_mm (JSON only; null under the 2-minute rule). One CSV line.\n"
         "Example: lumivant aperture 50 60 120\n",
         .positionals = {"FOCAL", "NEAR", "FAR"},
         .run = &RequiredAperture});
    list.push_back(
        {.name = "flash",
         .printout_title = kFlashPrintoutTitle,
         .summary =
             "the light values of up to ten flash units and their guide numbers at a film speed",
         .usage = "lumivant flash --film-speed ASA DESCRIPTION:GUIDE:ASA ... "
                  "[--format text|csv|json] [--crlf] [--printer [PATH]]",
         .details =
         "Prints the flash table as the printer gets it: for each unit, given as its description,\n"
         "its guide number and the film speed that guide number holds for (one to ten units),\n"
         "its light value (the guide number squared over that film speed) and its guide number\n"
         "at the film speed of --film-speed; then the ALLFLASH row for all units together.\n"
         "A unit whose light value is 0 is left out, as on paper.\n"
         "Fields: table_film_speed; units of description, guide_number, film_speed,\n"
         "light_value, correct_guide_number; total of light_value, guide_number. A CSV line per\n"
         "unit (with table_film_speed) and a last line for ALLFLASH.\n"
         "Example: lumivant flash --film-speed 400 main:80:100 fill:40:25\n",
         .positionals = {"DESCRIPTION:GUIDE:ASA"},
         .takes_units = true,
         .required_option = "film-speed ASA",
         .run = &FlashLightValueTable});
    list.push_back(
        {.name = "chart",
         .printout_title = kGuideNumberChartPrintoutTitle,
         .summary = "one flash unit's guide numbers at the thirty built-in film speeds",
         .usage = "lumivant chart DESCRIPTION GUIDE ASA [--format text|csv|json] [--crlf] "
                  "[--printer [PATH]]",
         .details =
         "Prints the guide-number chart as the printer gets it: the unit's light value from its\n"
         "guide number GUIDE at film speed ASA, then its guide number at each of the thirty\n"
         "film speeds from 6 to 1600, three to a line.\n"
         "Fields: description, guide_number, film_speed, light_value; entries of film_speed,\n"
         "guide_number. A CSV line per entry.\n"
         "Example: lumivant chart main 80 100\n",
         .positionals = {"DESCRIPTION", "GUIDE", "ASA"},
         .run = &GuideNumbers});
    return list;
  }();
  return commands;
}
// clang-format on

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

SubcommandResult Help(const CommandLine& line) {
  const auto refused = [](const std::string& why) -> SubcommandResult {
    return {2, "", "lumivant help: " + why + "\n" + SubcommandsOverview()};
  };
  if (!line.problem.empty()) return refused(line.problem);
  if (line.arguments.empty()) return {0, SubcommandsOverview(), ""};
  const Subcommand* command = FindSubcommand(line.arguments[0]);
  if (command == nullptr) return refused("no subcommand \"" + line.arguments[0] + "\"");
  if (line.arguments.size() > 1) {
    return refused("unexpected argument \"" + line.arguments[1] + "\"");
  }
  return {0, HelpText(*command), ""};
}

}  // namespace

std::string SubcommandsOverview() {
  std::string text = "Subcommands (lumivant help NAME tells more):\n";
  for (const Subcommand& command : Subcommands()) {
    std::string name(command.name);
    name.resize(10, ' ');
    text += "  " + name + std::string(command.summary) + "\n";
  }
  return text;
}

SubcommandResult RunSubcommand(const CommandLine& line,
                               const PrinterForPathFunction& printer_for_path) {
  if (line.command == "help") return Help(line);
  const Subcommand* command = FindSubcommand(line.command);
  if (command == nullptr) {
    return {2, "", "lumivant: no subcommand \"" + line.command + "\"\n" + SubcommandsOverview()};
  }
  try {
    const Options options = ReadOptions(*command, line);
    if (options.help) return {0, HelpText(*command), ""};
    const Outcome outcome = command->run(*command, options);
    switch (options.format) {
      case Format::Svg:
        return {0, outcome.picture, ""};
      case Format::Csv:
        return {0, RenderCsv(outcome.report), ""};
      case Format::Json:
        return {0, RenderJson(outcome.report), ""};
      case Format::Text:
        break;
    }
    if (!options.to_printer) return {0, CopyText(outcome.printer_copy, options.crlf), ""};
    try {
      PrinterPort& printer = printer_for_path(options.printer_path);
      printer.SetTitle(command->printout_title);
      SendCopy(outcome.printer_copy, printer);
    } catch (const Error& error) {
      // As the program tells it: the printer's path and the system's word for the cause.
      return {1, "", Prefix(command->name) + error.Reason() + "\n"};
    }
    return {0, "", ""};
  } catch (const ArgumentRefused& refused) {
    return {2, "", refused.message + "\n"};
  } catch (const Error& error) {
    return {1, "", Prefix(command->name) + std::string(ErrorText(error.code())) + "\n"};
  }
}

}  // namespace lumivant
