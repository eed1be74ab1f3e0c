#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/report.h"
#include "cli/subcommand.h"
#include "command_line/option_table.h"
#include "console/error.h"
#include "console/locale_characters.h"
#include "depth_of_field/distance_unit.h"

namespace lumivant {

// Values that cannot be worked, with the argument that made them so: "--film-speed \"-100\"".
// Exit status 1, as for the error alone.
struct ValuesFault {
  std::string what;
  Error error;
};

// "lumivant NAME: ", the start of every message of a subcommand.
std::string Prefix(std::string_view name);

// A refusal that names what is wrong and shows the subcommand's usage.
ArgumentRefused Refusal(const Subcommand& command, const std::string& why);

// A number argument, read as a prompt reads its entry, except that an empty or blank word, or
// one with a blank inside the number, is refused; `name` names it in the refusal.
float NumberArgument(const Subcommand& command, std::string_view name, const std::string& text);

// The same for an option's value: the refusal shows the usage, as every refusal of an option
// does.
float OptionNumber(const Subcommand& command, std::string_view option, const std::string& text);

// A text argument in the program's character set, read from the locale's as the screens read
// typed characters, then as the text prompt reads its entry. Refused: a byte that is no
// character of the locale, a control character, a character the program's set lacks, more
// characters than an entry holds.
std::string TextArgument(const Subcommand& command, std::string_view name, const std::string& text);

// A distance (in inches) that a lens of `FocalLengthMm` can focus at: beyond its focal length.
// Refused otherwise, naming the argument `text` it was typed as.
void RequireBeyondTheLens(const Subcommand& command, float FocalLengthMm, float inches,
                          std::string_view name, const std::string& text);

// --format: text where it is not given; svg only for a subcommand that draws a picture.
Format FormatOption(const Subcommand& command, const CommandLine& line);

// --unit: the unit distances are typed and written in, its symbol or name in any case; inches
// where it is not given.
DistanceUnit UnitOption(const Subcommand& command, const CommandLine& line);

// --coc: the circle of confusion as a diameter in millimetres; none (the two-minute rule)
// without it.
std::optional<float> CircleOption(const Subcommand& command, const CommandLine& line);

// --stops: rows per stop, 1 (full stops, without it), 2 or 3.
int StopsOption(const Subcommand& command, const CommandLine& line);

// The diameter given with --coc, or null under the two-minute rule.
Field CircleField(const std::optional<float>& CircleOfConfusionMm);

// --sensor NAME or WxH: the circle of a camera format by its name in any case (lumivant help
// sensors), or of a frame of W by H millimetres (its diagonal over 1500, to 3 decimals, as the
// table's), with the frame's width (its longer side); nothing without --sensor. Not with --coc.
struct SensorChoice {
  float CircleOfConfusionMm;
  float FrameWidthMm;
};
std::optional<SensorChoice> SensorOption(const Subcommand& command, const CommandLine& line);

// --coc, or --sensor: the circle of confusion as a diameter; none (the two-minute rule)
// without either. The two together are refused.
std::optional<float> CircleOrSensorOption(const Subcommand& command, const CommandLine& line);

// A number argument that must be above 0, refused with a message otherwise.
float PositiveArgument(const Subcommand& command, std::string_view name, const std::string& text);

// The formats of `lumivant help sensors`: each name, its frame and its circle of confusion.
std::string SensorFormatsHelp();

}  // namespace lumivant
