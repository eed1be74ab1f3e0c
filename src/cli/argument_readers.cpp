#include "cli/argument_readers.h"

#include "console/entry_reader.h"
#include "depth_of_field/sensor_formats.h"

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

std::optional<float> CircleOrSensorOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> name = line.Value("sensor");
  if (!name) return CircleOption(command, line);
  if (line.Has("coc")) throw Refusal(command, "--sensor and --coc cannot be given together");
  if (const SensorFormat* format = FindSensorFormat(*name)) return format->CircleOfConfusionMm;
  std::string known;
  for (const SensorFormat& format : SensorFormats()) {
    known += (known.empty() ? "" : ", ") + std::string(format.name);
  }
  throw Refusal(command, "unknown sensor \"" + *name + "\" (" + known + ")");
}

float PositiveArgument(const Subcommand& command, std::string_view name, const std::string& text) {
  const float value = NumberArgument(command, name, text);
  if (!(value > 0)) {
    throw ArgumentRefused{Prefix(command.name) + std::string(name) + " \"" + text +
                          "\": not above 0"};
  }
  return value;
}

std::string SensorFormatsHelp() {
  std::string text =
      "Sensors for --sensor NAME (dof, aperture, stack, card), each with the circle of\n"
      "confusion its frame's diagonal over 1500 gives, to 3 decimals:\n"
      "  NAME         FRAME (MM)    CIRCLE OF CONFUSION (MM)\n";
  for (const SensorFormat& format : SensorFormats()) {
    std::string name(format.name);
    std::string frame(format.frame);
    name.resize(13, ' ');
    frame.resize(14, ' ');
    std::string circle = ChartDigits(format.CircleOfConfusionMm);
    if (circle.starts_with('.')) circle.insert(0, "0");
    if (circle.size() < 5) circle.resize(5, '0');  // .06 as 0.060
    text += "  " + name + frame + circle + "\n";
  }
  text +=
      "Not with --coc, which takes the diameter itself.\n"
      "  Example: lumivant dof 50 1.8 22 3 --unit m --sensor full-frame\n";
  return text;
}

}  // namespace lumivant
