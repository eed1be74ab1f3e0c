/*
 * Turns the words of a command line into checked values for the subcommands, or throws a refusal
 * that says which word was wrong. Numbers, whether arguments or options, go through one shared
 * check, so both obey the same rules. They differ in the refusal: a bad argument gets a single
 * message, while a bad option also gets the usage line. An option that was not given is no error
 * and yields its default or an empty optional, and callers rely on that emptiness to know that the
 * two-minute rule applies.
 */
#include "cli/argument_readers.h"

#include <algorithm>

#include "cli/picture_numbers.h"
#include "console/arithmetic.h"
#include "console/entry_reader.h"
#include "console/format_number.h"
#include "console/locale_characters.h"
#include "depth_of_field/optical_constants.h"
#include "depth_of_field/sensor_formats.h"

namespace lumivant {

std::string Prefix(std::string_view name) {
  return "lumivant " + std::string(name) + ": ";
}

namespace {

constexpr std::string_view kBlanks = " \t\n";

// Writes the low eight bits as two lower-case digits, so 27 becomes \x1b; higher bits are dropped.
std::string Hex(unsigned value) {
  const char* digits = "0123456789abcdef";
  return std::string("\\x") + digits[(value >> 4) & 0xF] + digits[value & 0xF];
}

// Why a number argument cannot be read, or nothing. The command line is stricter than the prompt
// only where a script's mistake would otherwise pass for a number: an empty or blank word (an
// unset variable) reads as 0 at a prompt, and "1 2" as 12.
std::optional<std::string> NumberProblem(const std::string& text, float& value) {
  // No character other than a blank means that the word is empty or blank throughout; the two get
  // different messages.
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) {
    return text.empty() ? "empty, not a number" : "blank, not a number";
  }
  // Blanks at either end are allowed and only those between are refused: " 12 " goes on, "1 2"
  // does not. The trimmed piece serves this test alone; the reader below gets the whole text.
  const std::size_t last = text.find_last_not_of(kBlanks);
  if (text.substr(first, last - first + 1).find_first_of(kBlanks) != std::string::npos) {
    return "a blank inside a number";
  }
  // The value is written only when the entry is read without a problem. On every other path the
  // caller's variable keeps what it held, so the returned problem must be tested before the value
  // is used.
  const NumberEntry entry = ReadNumberEntry(text);
  switch (entry.problem) {
    case EntryProblem::None:
      value = entry.value;
      return std::nullopt;
    case EntryProblem::Unreadable:
      return "not a number (Redo from start)";
    case EntryProblem::Overflow:
      return "Overflow";
    case EntryProblem::TypeMismatch:
      return "Type mismatch";
  }
  return "not a number";
}

// Words the problem for a message whose start the caller writes. It gives an empty string when
// there is none, so callers test the problem first.
std::string TextProblemWords(const ProgramText& text, const LocaleCharacters& characters) {
  switch (text.problem) {
    case TextProblem::None:
      break;
    case TextProblem::NotInLocale:
      return "not a text in the locale's character set (" + characters.name() + ")";
    case TextProblem::Control:
      return "a control character (" + Hex(static_cast<unsigned>(text.character)) + ")";
    case TextProblem::NotInCodePage:
      return "\"" + characters.Encode(text.character) +
             "\" is not in the printer's character set (code page 437)";
    case TextProblem::TooLong:
      return "more than " + std::to_string(kLongestEntry) + " characters";
  }
  return "";
}

}  // namespace

// Checks only that the word is a number; zero and negative values are returned, and any limit on
// the range is the caller's to set.
float NumberArgument(const Subcommand& command, std::string_view name, const std::string& text) {
  float value = 0;
  if (const std::optional<std::string> problem = NumberProblem(text, value)) {
    throw ArgumentRefused{Prefix(command.name) + std::string(name) + " " + Quoted(text) + ": " +
                          *problem};
  }
  return value;
}

float OptionNumber(const Subcommand& command, std::string_view option, const std::string& text) {
  float value = 0;
  if (const std::optional<std::string> problem = NumberProblem(text, value)) {
    throw Refusal(command, std::string(option) + " " + Quoted(text) + ": " + *problem);
  }
  return value;
}

std::string TextArgument(const Subcommand& command, std::string_view name,
                         const std::string& text) {
  // The character set is settled from the text once, then used both to convert the text and to
  // word a refusal.
  const LocaleCharacters characters = LocaleCharacters::For(text);
  const ProgramText codes = ProgramTextOf(text, characters);
  const std::string start = Prefix(command.name) + std::string(name);
  // The only refusal that does not repeat the text, which is too long to be worth quoting back.
  if (codes.problem == TextProblem::TooLong) {
    throw ArgumentRefused{start + ": " + TextProblemWords(codes, characters)};
  }
  if (codes.problem != TextProblem::None) {
    throw ArgumentRefused{start + " " + Quoted(text) + ": " + TextProblemWords(codes, characters)};
  }
  // The second stage: the converted text is read as an entry, which can fail or change it, so the
  // entry's value is returned and not the converted codes.
  const TextEntry entry = ReadTextEntry(codes.codes);
  if (entry.problem != EntryProblem::None) {
    throw ArgumentRefused{start + " " + Quoted(text) + ": Redo from start"};
  }
  return entry.value;
}

// The comparison is strict: a distance equal to the focal length is refused, since formulas that
// divide by s - f would then divide by 0. For a 50 mm lens the bound is about 1.9685 inches. The
// distance must already be in inches, while the message quotes the word as typed.
void RequireBeyondTheLens(const Subcommand& command, float FocalLengthMm, float inches,
                          std::string_view name, const std::string& text) {
  const float FocalLengthIn = Store(Divide(FocalLengthMm, MM_PER_INCH));
  if (inches > FocalLengthIn) return;
  throw ArgumentRefused{Prefix(command.name) + std::string(name) + " " + Quoted(text) +
                        ": not beyond the focal length of" + FormatNumber(FocalLengthMm) +
                        " mm, where no lens can focus"};
}

// Returns the exception and leaves the throw to the caller, so the compiler sees that path end
// there and functions that finish with it need no return after it.
ArgumentRefused Refusal(const Subcommand& command, const std::string& why) {
  return ArgumentRefused{Prefix(command.name) + why + "\nusage: " + std::string(command.usage)};
}

// The words are matched exactly, so "CSV" is refused, unlike the units, which are taken in any
// case. A request for svg from a subcommand that draws no picture falls through to the refusal,
// whose list then leaves svg out.
Format FormatOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> format = line.Value("format");
  if (!format || *format == "text") return Format::Text;
  if (*format == "csv") return Format::Csv;
  if (*format == "json") return Format::Json;
  if (*format == "svg" && command.draws_picture) return Format::Svg;
  const std::string known = command.draws_picture ? "text, csv, json or svg" : "text, csv or json";
  throw Refusal(command, "unknown format " + Quoted(*format) + " (" + known + ")");
}

namespace {

// The words --unit takes besides the symbols: the names the output writes and their other
// spellings, singular and plural.
struct UnitWord {
  // Must be in lower case: the typed word is lowered before it is compared, so an entry with a
  // capital would never match.
  std::string_view word;
  DistanceUnit unit;
};
// clang-format off
constexpr UnitWord kUnitWords[] = {
    {"inch", DistanceUnit::Inches},            {"inches", DistanceUnit::Inches},
    {"foot", DistanceUnit::Feet},              {"feet", DistanceUnit::Feet},
    {"metre", DistanceUnit::Metres},           {"metres", DistanceUnit::Metres},
    {"meter", DistanceUnit::Metres},           {"meters", DistanceUnit::Metres},
    {"centimetre", DistanceUnit::Centimetres}, {"centimetres", DistanceUnit::Centimetres},
    {"centimeter", DistanceUnit::Centimetres}, {"centimeters", DistanceUnit::Centimetres},
    {"millimetre", DistanceUnit::Millimetres}, {"millimetres", DistanceUnit::Millimetres},
    {"millimeter", DistanceUnit::Millimetres}, {"millimeters", DistanceUnit::Millimetres},
};
// clang-format on

}  // namespace

// --unit: the unit distances are typed and written in; inches where it is not given. --feet
// already names how the chart is written, so the two together are refused.
DistanceUnit UnitOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> given = line.Value("unit");
  if (!given) return DistanceUnit::Inches;
  // Tested only once --unit is known to be given; --feet alone has already returned inches above.
  if (line.Has("feet")) throw Refusal(command, "--feet and --unit cannot be given together");
  // In any case: "M", "Metres", "INCHES".
  std::string symbol = *given;
  // Lowers the letters A to Z only, independent of the locale. It works on a copy, so the refusal
  // below can quote the word as it was typed.
  for (char& c : symbol) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  // Symbols are tried first and the words after them; only a word found in neither is refused.
  if (const std::optional<DistanceUnit> unit = DistanceUnitForSymbol(symbol)) return *unit;
  for (const UnitWord& word : kUnitWords) {
    if (word.word == symbol) return word.unit;
  }
  throw Refusal(command, "unknown unit " + Quoted(*given) +
                             " (in, ft, m, cm or mm, or inches, feet, metres ... in words)");
}

// --coc: the circle of confusion as a diameter in millimetres; the two-minute rule without it.
std::optional<float> CircleOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> text = line.Value("coc");
  if (!text) return std::nullopt;
  const float diameter = OptionNumber(command, "--coc", *text);
  // Zero has to be refused because the circle is used as a divisor, as when a blur disc is given
  // in circles of confusion.
  if (!(diameter > 0)) throw Refusal(command, "--coc " + Quoted(*text) + ": not above 0");
  return diameter;
}

// --stops: rows per stop, 1 (full stops, without it), 2 or 3.
int StopsOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> text = line.Value("stops");
  if (!text) return 1;
  const float stops = OptionNumber(command, "--stops", *text);
  // An exact comparison is right for floats here, since 1, 2 and 3 are held exactly. It also keeps
  // 2.5 from being cut down to 2 by the cast.
  if (stops == 1 || stops == 2 || stops == 3) return static_cast<int>(stops);
  throw Refusal(command, "--stops " + Quoted(*text) + ": not 1, 2 or 3");
}

// The diameter given with --coc, or null under the two-minute rule.
Field CircleField(const std::optional<float>& CircleOfConfusionMm) {
  Field field{"coc_mm", {}};
  if (CircleOfConfusionMm) field.value = *CircleOfConfusionMm;
  return field;
}

namespace {

// "36x24", "23.5X15.6": a frame in millimetres, each side a number above 0; nothing for a word
// of another form. Its circle is refused where it rounds to 0.
std::optional<SensorChoice> FrameOption(const Subcommand& command, const std::string& text) {
  // Exactly one x is needed: "36x24" splits into "36" and "24", while "full-frame" and "1x2x3"
  // yield nothing and are left for the caller to refuse as unknown sensors.
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos || text.find_first_of("xX", x + 1) != std::string::npos) {
    return std::nullopt;
  }
  float width = 0;
  float height = 0;
  // A side that is no number, or is missing as in "x24", also yields nothing. Once both sides are
  // numbers the word is taken as a frame, and what is wrong with it is thrown from here.
  if (NumberProblem(text.substr(0, x), width) || NumberProblem(text.substr(x + 1), height)) {
    return std::nullopt;
  }
  if (!(width > 0) || !(height > 0)) {
    throw Refusal(command, "--sensor " + Quoted(text) + ": a frame's sides must be above 0");
  }
  // Whole thousandths of a millimetre: a 36 x 24 frame has a diagonal of about 43.27 mm, which
  // over 1500 is 0.0288 mm, so 29.
  const std::uint64_t thousandths = FrameCircleThousandths(width, height);
  if (thousandths == 0) {
    throw Refusal(command, "--sensor " + Quoted(text) +
                               ": the frame's circle of confusion rounds to 0.000 mm");
  }
  // The circle as its decimal reads, the single --coc would take for it.
  std::string decimal = std::to_string(thousandths % 1000);
  // Fills up with zeros in front, so that 29 reads .029 and not .29. The remainder is below 1000
  // and has at most three digits, so the count cannot go below 0.
  decimal.insert(0, 3 - decimal.size(), '0');
  float circle = 0;
  NumberProblem(std::to_string(thousandths / 1000) + "." + decimal, circle);
  // The longer side counts as the width, so 24x36 and 36x24 give the same choice.
  return SensorChoice{circle, std::max(width, height)};
}

}  // namespace

// Named formats come first, then a frame typed as WxH, then the refusal, so a name in the table
// that contains an x is never split as a frame. The clash with --coc is checked here, before the
// name is looked at.
std::optional<SensorChoice> SensorOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> name = line.Value("sensor");
  if (!name) return std::nullopt;
  if (line.Has("coc")) throw Refusal(command, "--sensor and --coc cannot be given together");
  if (const SensorFormat* format = FindSensorFormat(*name)) {
    return SensorChoice{format->CircleOfConfusionMm, format->FrameWidthMm};
  }
  if (std::optional<SensorChoice> frame = FrameOption(command, *name)) return frame;
  // The names in the refusal are taken from the table itself, so a format added there appears here
  // too.
  std::string known;
  for (const SensorFormat& format : SensorFormats()) {
    known += (known.empty() ? "" : ", ") + std::string(format.name);
  }
  throw Refusal(command, "unknown sensor " + Quoted(*name) + " (" + known +
                             ", or a frame WxH in millimetres)");
}

// The sensor must be asked first: that call refuses the two options together, so --coc is read
// only when --sensor was not given.
std::optional<float> CircleOrSensorOption(const Subcommand& command, const CommandLine& line) {
  if (const std::optional<SensorChoice> sensor = SensorOption(command, line)) {
    return sensor->CircleOfConfusionMm;
  }
  return CircleOption(command, line);
}

// An unreadable word is refused by the call below with its own message; this adds the test for the
// sign. The negated comparison would also refuse a value that does not compare.
float PositiveArgument(const Subcommand& command, std::string_view name, const std::string& text) {
  const float value = NumberArgument(command, name, text);
  if (!(value > 0)) {
    throw ArgumentRefused{Prefix(command.name) + std::string(name) + " " + Quoted(text) +
                          ": not above 0"};
  }
  return value;
}

std::string SensorFormatsHelp() {
  std::string text =
      "Sensors for --sensor NAME (dof, aperture, stack, card, blur), each with the circle\n"
      "of confusion its frame's diagonal over 1500 gives, to 3 decimals:\n"
      "  NAME         FRAME (MM)    CIRCLE OF CONFUSION (MM)\n";
  for (const SensorFormat& format : SensorFormats()) {
    std::string name(format.name);
    std::string frame(format.frame);
    // Pads to the columns of the heading above, 13 for the name and 14 for the frame. resize also
    // cuts, so a longer name in the table would lose its end.
    name.resize(13, ' ');
    frame.resize(14, ' ');
    std::string circle = PictureDigits(format.CircleOfConfusionMm);
    if (circle.size() < 5) circle.resize(5, '0');  // .06 as 0.060
    text += "  " + name + frame + circle + "\n";
  }
  text +=
      "Names are taken in any case (FULL-FRAME, Aps-C). --sensor WxH takes a frame of W by H\n"
      "millimetres instead (36x24, 23.5x15.6), its circle worked the same way.\n"
      "Not with --coc, which takes the diameter itself.\n"
      "  Example: lumivant dof 50 1.8 22 3 --unit m --sensor full-frame\n";
  return text;
}

}  // namespace lumivant
