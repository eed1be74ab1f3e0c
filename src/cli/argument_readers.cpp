#include "cli/argument_readers.h"

#include "console/entry_reader.h"

namespace lumivant {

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

}  // namespace lumivant
