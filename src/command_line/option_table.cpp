/*
 * Turns the words of a command line into a command, its arguments and its options, and refuses
 * options that the command does not take. Two tables drive this: one maps names to command bits,
 * the other gives each option its parsing rule and the set of commands that take it.
 * ReadCommandLine parses the words against all the rules first, then picks the command from the
 * first argument, and last checks each option's set against that command's bit. The first problem
 * found is the one kept.
 */
#include "command_line/option_table.h"

#include <algorithm>

namespace lumivant {

// clang-format off
const std::vector<CommandName> kCommandNames = {
    {"dof", kDof},   {"aperture", kAperture}, {"flash", kFlash}, {"chart", kChart},
    {"help", kHelp}, {"stack", kStack},       {"card", kCard},  {"blur", kBlur},
    {"defaults", kDefaults},                  {"completion", kCompletion},
};
// clang-format on

// An option a defaults file may hold, and so one that lumivant defaults takes.
constexpr bool kDefaultsFile = true;

// clang-format off
const std::vector<ProgramOption> kProgramOptions = {
    // name          its value, short letter  taken by                                   defaults file
    {{"printer",     OptionValue::Optional},   kEveryCommand},
    {{"help",        OptionValue::None, 'h'},  kEveryCommand | kDefaults | kCompletion},
    {{"version",     OptionValue::None},       kEveryCommand | kDefaults | kCompletion},
    {{"no-title",    OptionValue::None},       kInteractive},
    {{"title-png",   OptionValue::Required},   kInteractive},
    {{"format",      OptionValue::Required},   kSubcommands},
    {{"crlf",        OptionValue::None},       kSubcommands},
    {{"feet",        OptionValue::None},       kDof},
    {{"unit",        OptionValue::Required},   kDof | kAperture | kStack | kCard | kBlur, kDefaultsFile},
    {{"coc",         OptionValue::Required},   kDof | kAperture | kStack | kCard | kBlur, kDefaultsFile},
    {{"stops",       OptionValue::Required},   kDof | kCard,                              kDefaultsFile},
    {{"film-speed",  OptionValue::Required},   kFlash},
    {{"marked",      OptionValue::None},       kDof | kAperture | kCard,                  kDefaultsFile},
    {{"thin-lens",   OptionValue::None},       kDof | kAperture | kStack | kCard,         kDefaultsFile},
    {{"sensor",      OptionValue::Required},   kDof | kAperture | kStack | kCard | kBlur, kDefaultsFile},
    {{"no-defaults", OptionValue::None},       kSubcommands | kDefaults},
    {{"paper",       OptionValue::Required},   kCard,                                     kDefaultsFile},
    {{"overlap",     OptionValue::Required},   kStack},
    {{"diffraction", OptionValue::None},       kDof | kAperture | kStack | kCard,         kDefaultsFile},
};
// clang-format on

namespace {

// An unknown word gives the same answer as no command at all, so the caller leaves it among the
// arguments.
CommandSet CommandOf(const std::string& name) {
  for (const CommandName& command : kCommandNames) {
    if (command.name == name) return command.command;
  }
  return kInteractive;
}

// A name missing from the table gives the empty set, which shares no bit with any command, so the
// option is refused everywhere.
unsigned TakenBy(std::string_view option) {
  for (const ProgramOption& known : kProgramOptions) {
    if (known.rule.name == option) return CommandsTaking(known);
  }
  return 0;
}

}  // namespace

// For "paper" this is kCard | kDefaults, 128 + 512 = 640. "no-defaults" names kDefaults in its own
// set, since its flag is false.
unsigned CommandsTaking(const ProgramOption& option) {
  return option.taken_by | (option.in_defaults_file ? kDefaults : 0u);
}

bool CommandLine::Has(std::string_view option) const {
  return std::any_of(options.begin(), options.end(),
                     [option](const GivenOption& given) { return given.name == option; });
}

std::optional<std::string> CommandLine::Value(std::string_view option) const {
  // The loop runs on after a match, so a later occurrence replaces an earlier one.
  std::optional<std::string> value;
  for (const GivenOption& given : options) {
    if (given.name == option) value = given.value;
  }
  return value;
}

CommandLine ReadCommandLine(const std::vector<std::string>& words) {
  // The command is not known until the words are split, so the rules of all options are used,
  // whichever command takes them.
  std::vector<OptionRule> rules;
  for (const ProgramOption& option : kProgramOptions) rules.push_back(option.rule);
  ParsedWords parsed = ParseWords(words, rules);

  CommandLine line;
  line.arguments = std::move(parsed.arguments);
  line.options = std::move(parsed.options);
  line.problem = std::move(parsed.problem);
  const CommandSet command = line.arguments.empty() ? kInteractive : CommandOf(line.arguments[0]);
  if (command != kInteractive) {
    // The name must be copied before the erase, which removes it and moves the remaining arguments
    // down.
    line.command = line.arguments.front();
    line.arguments.erase(line.arguments.begin());
  }
  // "lumivant --printer dof 50 ...": --printer took the subcommand's name for its path, and the
  // arguments are left to the program on the terminal, which takes none.
  if (command == kInteractive && line.problem.empty() && !line.arguments.empty()) {
    const std::optional<std::string> path = line.Value("printer");
    if (path && CommandOf(*path) != kInteractive) {
      line.problem = "--printer took \"" + *path +
                     "\" for its printer path; write --printer=PATH, " +
                     "or --printer after the subcommand";
    }
  }
  for (const GivenOption& given : line.options) {
    // Keeps a problem from the parsing or the printer check, and stops after the first refused
    // option.
    if (!line.problem.empty()) break;
    // "--feet" with card gives 2 & 128 = 0 and is refused; with dof, 2 & 2 is non-zero and it
    // passes.
    if ((TakenBy(given.name) & command) == 0) {
      line.problem = "unknown option \"--" + std::string(given.name) + "\"";
    }
  }
  return line;
}

}  // namespace lumivant
