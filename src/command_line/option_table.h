#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/command_line.h"

namespace lumivant {

// The commands a command line can be for, as a set. The program on the terminal is the command
// without a name.
enum CommandSet : unsigned {
  kInteractive = 1u << 0,
  kDof = 1u << 1,
  kAperture = 1u << 2,
  kFlash = 1u << 3,
  kChart = 1u << 4,
  kHelp = 1u << 5,  // lumivant help [SUBCOMMAND]
  kStack = 1u << 6,
  kCard = 1u << 7,
  kBlur = 1u << 8,
  kDefaults = 1u << 9,     // lumivant defaults: the defaults in effect
  kCompletion = 1u << 10,  // lumivant completion SHELL
  kSubcommands = kDof | kAperture | kFlash | kChart | kStack | kCard | kBlur,
  kEveryCommand = kInteractive | kSubcommands | kHelp,
};

struct CommandName {
  std::string_view name;
  CommandSet command;
};

// Every command that has a name, in the order the help lists them.
extern const std::vector<CommandName> kCommandNames;

struct ProgramOption {
  OptionRule rule;
  unsigned taken_by;              // a CommandSet
  bool in_defaults_file = false;  // a defaults file may hold it
};

// Every option of the program, with the commands that take it. An option means the same, and
// takes its value the same way, for every command that takes it.
extern const std::vector<ProgramOption> kProgramOptions;

// The commands that take `option` (a CommandSet): its own, and lumivant defaults for one that a
// defaults file may hold.
unsigned CommandsTaking(const ProgramOption& option);

// A command line as the program reads it.
struct CommandLine {
  std::string command;                 // "dof", "aperture", ..., "help"; empty for the terminal
  std::vector<std::string> arguments;  // after the command's name
  std::vector<GivenOption> options;    // in the order given
  // What could not be read, worded for a line "lumivant[ COMMAND]: PROBLEM"; empty when none.
  std::string problem;

  bool Has(std::string_view option) const;
  // The value given last for `option`; nullopt where none was given (or the option stood
  // alone).
  std::optional<std::string> Value(std::string_view option) const;
};

// Reads the words after the program's name. The command is the first argument when it names
// one; an option the command does not take is a problem.
CommandLine ReadCommandLine(const std::vector<std::string>& words);

}  // namespace lumivant
