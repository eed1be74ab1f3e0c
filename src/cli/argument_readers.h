#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/report.h"
#include "cli/subcommand.h"
#include "command_line/option_table.h"
#include "depth_of_field/distance_unit.h"

namespace lumivant {

// "lumivant NAME: ", the start of every message of a subcommand.
std::string Prefix(std::string_view name);

// A refusal that names what is wrong and shows the subcommand's usage.
ArgumentRefused Refusal(const Subcommand& command, const std::string& why);

// A number argument, read exactly as a prompt reads its entry; `name` names it in the refusal.
float NumberArgument(const Subcommand& command, std::string_view name, const std::string& text);

// A text argument, read as the text prompt reads its entry.
std::string TextArgument(const Subcommand& command, std::string_view name, const std::string& text);

// --format: text where it is not given; svg only for a subcommand that draws a picture.
Format FormatOption(const Subcommand& command, const CommandLine& line);

// --unit: the unit distances are typed and written in; inches where it is not given.
DistanceUnit UnitOption(const Subcommand& command, const CommandLine& line);

// --coc: the circle of confusion as a diameter in millimetres; none (the two-minute rule)
// without it.
std::optional<float> CircleOption(const Subcommand& command, const CommandLine& line);

// --stops: rows per stop, 1 (full stops, without it), 2 or 3.
int StopsOption(const Subcommand& command, const CommandLine& line);

// The diameter given with --coc, or null under the two-minute rule.
Field CircleField(const std::optional<float>& CircleOfConfusionMm);

}  // namespace lumivant
