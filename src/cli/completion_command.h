#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/subcommands.h"
#include "command_line/option_table.h"

namespace lumivant {

// The completion script for `shell` ("bash", "zsh" or "fish"), made from the table of
// subcommands and options, the subcommands' usage lines (the values of an option they list:
// --format text|csv|json, --unit in|ft|...) and the sensor table; nullopt for another shell.
// Each offers the subcommands, the options a command takes (not one already given, nor one of
// a pair that is refused together once the other is given), an option's values, file names
// after --printer and --title-png, and no subcommand after an option of the program on the
// terminal or --version.
std::optional<std::string> CompletionScript(std::string_view shell);

// What lumivant completion --help and lumivant help completion print.
std::string CompletionHelp();
// lumivant completion bash|zsh|fish: the script on standard output.
SubcommandResult RunCompletionCommand(const CommandLine& line);

}  // namespace lumivant
