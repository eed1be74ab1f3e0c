#pragma once

#include <string>

#include "cli/subcommands.h"
#include "command_line/defaults_file.h"
#include "command_line/option_table.h"

namespace lumivant {

// The defaults a command line gets: where the file is looked for, and what it holds.
struct Defaults {
  DefaultsLocation location;
  DefaultsFile file;
  // A file that cannot be taken, worded for standard error ("lumivant dof: PATH:LINE: ...");
  // empty when none.
  std::string refusal;
};

// The defaults of a subcommand's command line, or of lumivant defaults: the file the
// environment names, its values read as the subcommands read them, so that a value they would
// refuse is refused at its line. None with --no-defaults, for another command, for a command
// line that cannot be read or one that asks for help.
Defaults ReadDefaults(const CommandLine& line, const DefaultsEnvironment& environment);

// `line` with the file's options that its command takes and that it does not give itself: an
// option on the command line replaces the file's, and so does the one refused together with it
// (--coc the file's sensor, --sensor its coc, --feet its unit). The file's paper is for the
// card's picture alone, which is the only output the card takes a paper for.
CommandLine WithDefaults(const CommandLine& line, const DefaultsFile& file);

// What lumivant defaults --help and lumivant help defaults print.
std::string DefaultsHelp();
// lumivant defaults: the file's path and the options in effect, each with where it came from.
SubcommandResult RunDefaultsCommand(const CommandLine& line, const Defaults& defaults);

}  // namespace lumivant
