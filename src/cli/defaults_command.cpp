/*
 * Merges the options of a defaults file into a subcommand's command line, and prints which of them
 * are in effect. ReadDefaults finds and reads the file, tries its values on the subcommands' own
 * readers and returns either the options or a refusal text. WithDefaults puts the options that
 * apply in front of the typed ones, while RunDefaultsCommand lists them with their origins. Both
 * work on what ReadDefaults gathers, so it has to run first.
 */
#include "cli/defaults_command.h"

#include "cli/argument_readers.h"
#include "cli/card_options.h"
#include "cli/command_table.h"
#include "command_line/option_pairs.h"
#include "console/locale_characters.h"

namespace lumivant {

namespace {

constexpr std::string_view kDefaultsUsage = "lumivant defaults [--no-defaults] [OPTION...]";

// ReadDefaults falls back on this record when FindSubcommand has none for "defaults". The value
// readers ask for a Subcommand, and its name is what their refusals begin with.
const Subcommand& DefaultsSubcommand() {
  static const Subcommand command{.name = "defaults",
                                  .printout_title = "",
                                  .summary = "the defaults in effect",
                                  .usage = kDefaultsUsage,
                                  .details = "",
                                  .positionals = {}};
  return command;
}

// A text of the user's (a path, a value) in a line of its own: its control characters escaped,
// without quotes.
std::string Shown(std::string_view text) {
  const std::string quoted = Quoted(text);
  // Relies on Quoted putting exactly one quote character at each end: a three-character "m" in
  // quotes comes back as the one character m.
  return quoted.substr(1, quoted.size() - 2);
}

// The pointer leads into kProgramOptions itself; a name that is not in the table gives null, which
// callers test before use.
const ProgramOption* FindOption(std::string_view name) {
  for (const ProgramOption& option : kProgramOptions) {
    if (option.rule.name == name) return &option;
  }
  return nullptr;
}

// The number is used as a bit mask by WithDefaults. An unknown command gives 0, which has no bit
// in common with any option's mask, so nothing is added for it.
unsigned CommandSetOf(std::string_view name) {
  for (const CommandName& command : kCommandNames) {
    if (command.name == name) return command.command;
  }
  return 0;
}

// The subcommands' own readers of the values a defaults file may give, each refusing what the
// subcommands refuse; an option with a value and no reader here is read by the subcommands alone.
struct ValueReader {
  std::string_view option;
  // Called for its refusal alone: what the reader returns is dropped, and a bad value shows itself
  // as a thrown ArgumentRefused.
  void (*read)(const Subcommand& command, const CommandLine& line);
};
const ValueReader kValueReaders[] = {
    {"unit", [](const Subcommand& command, const CommandLine& line) { UnitOption(command, line); }},
    {"coc",
     [](const Subcommand& command, const CommandLine& line) { CircleOption(command, line); }},
    {"sensor", [](const Subcommand& command,
                  const CommandLine& line) { CircleOrSensorOption(command, line); }},
    {"stops",
     [](const Subcommand& command, const CommandLine& line) { StopsOption(command, line); }},
    {"paper",
     [](const Subcommand& command, const CommandLine& line) {
       Options options;
       options.format = Format::Svg;  // the paper is for the picture
       // PaperOption wants Options, which hold the command line by pointer; `line` outlives the
       // call.
       options.line = &line;
       PaperOption(command, options);
     }},
};

// Why `value` cannot be taken for `option`, as the subcommand `command` words it after its
// "lumivant NAME: " (without its usage), or empty.
std::string ValueProblem(const Subcommand& command, std::string_view option,
                         const std::optional<std::string>& value) {
  // An option without a value, such as marked, has nothing to parse.
  if (!value) return "";
  for (const ValueReader& reader : kValueReaders) {
    if (reader.option != option) continue;
    // The value is tried on a command line that holds nothing else, so that no other option can
    // affect the verdict or be blamed for it.
    CommandLine alone;
    alone.command = std::string(command.name);
    alone.options = {{option, value}};
    try {
      reader.read(command, alone);
    } catch (const ArgumentRefused& refused) {
      // Keeps the first line and so drops the usage after it; without a line break, find gives
      // npos and the whole message stays. The prefix goes too, because ReadDefaults puts the path
      // and line number between it and the reason.
      std::string why = refused.message.substr(0, refused.message.find('\n'));
      const std::string prefix = Prefix(command.name);
      if (why.starts_with(prefix)) why.erase(0, prefix.size());
      return why;
    }
  }
  return "";
}

// Where the file was looked for, as lumivant defaults says it.
std::string WhereLookedFor(const DefaultsLocation& location) {
  if (location.reason == "LUMIVANT_DEFAULTS") return " (LUMIVANT_DEFAULTS)";
  if (location.reason == "XDG_CONFIG_HOME") return " ($XDG_CONFIG_HOME/lumivant/defaults)";
  if (location.reason == "HOME") return " (~/.config/lumivant/defaults)";
  return "";
}

std::string OptionLine(std::string_view name, const std::optional<std::string>& value,
                       const std::string& origin) {
  std::string text = "  " + std::string(name) + (value ? " " + Shown(*value) : "");
  // Pads to 26 characters so that the origins line up, or to two spaces past a longer text: "
  // unit m" has 8 characters and grows to 26, while one of 30 grows to 32.
  text.resize(std::max<std::size_t>(text.size() + 2, 26), ' ');
  return text + origin + "\n";
}

}  // namespace

std::string DefaultsHelp() {
  return "usage: " + std::string(kDefaultsUsage) +
         "\n\n"
         "Prints where the defaults file is and the options in effect, each with where it came\n"
         "from: a line of the file, or the command line (OPTION: one that a file may hold, as a\n"
         "subcommand takes it: --unit m, --sensor full-frame ...).\n"
         "The file is $XDG_CONFIG_HOME/lumivant/defaults, or ~/.config/lumivant/defaults where\n"
         "XDG_CONFIG_HOME is unset or empty; LUMIVANT_DEFAULTS names another (empty: none).\n"
         "It holds one option per line, as on the command line without its dashes, \"#\"\n"
         "beginning a comment:\n"
         "  # my camera\n"
         "  unit m\n"
         "  sensor full-frame\n"
         "  stops 3\n"
         "  marked\n"
         "Options it may hold: " +
         DefaultsFileOptionNames() +
         ".\n"
         "A subcommand takes from it the options it has (paper for card --format svg); an\n"
         "option on its command line replaces the file's (--coc the file's sensor, --sensor its\n"
         "coc, --feet its unit); --no-defaults reads no file. A line that cannot be taken is\n"
         "refused with the file's path and the line's number (exit status 2), and so is a file\n"
         "that cannot be read; a missing file holds no defaults. The program on the terminal\n"
         "never reads it.\n";
}

Defaults ReadDefaults(const CommandLine& line, const DefaultsEnvironment& environment) {
  Defaults defaults;
  const Subcommand* subcommand = FindSubcommand(line.command);
  if (subcommand == nullptr && line.command == "defaults") subcommand = &DefaultsSubcommand();
  // An empty result adds nothing to the command line. RunDefaultsCommand looks at the problem and
  // at help itself, before it uses the defaults.
  if (subcommand == nullptr || !line.problem.empty() || line.Has("help")) return defaults;
  if (line.Has("no-defaults")) {
    // The path stays unset, and RunDefaultsCommand prints this reason as "none (--no-defaults)".
    defaults.location.reason = "--no-defaults";
    return defaults;
  }
  defaults.location = LocateDefaultsFile(environment);
  if (!defaults.location.path) return defaults;
  defaults.file = ReadDefaultsFile(*defaults.location.path);
  const std::string prefix = Prefix(subcommand->name);
  if (!defaults.file.problem.empty()) {
    defaults.refusal = prefix + defaults.file.problem + "\n";
    return defaults;
  }
  // Each option is tried, even one the subcommand does not take or the command line replaces, up
  // to the first that is refused.
  for (const DefaultsOption& option : defaults.file.options) {
    const std::string why = ValueProblem(*subcommand, option.name, option.value);
    if (why.empty()) continue;
    defaults.refusal =
        prefix + Shown(defaults.file.path) + ":" + std::to_string(option.line) + ": " + why + "\n";
    // One bad line discards the whole file: options that passed before it must not be merged
    // either.
    defaults.file.options.clear();
    return defaults;
  }
  return defaults;
}

CommandLine WithDefaults(const CommandLine& line, const DefaultsFile& file) {
  const unsigned command = CommandSetOf(line.command);
  std::vector<GivenOption> added;
  for (const DefaultsOption& option : file.options) {
    const ProgramOption* known = FindOption(option.name);
    // The null test has to come first, as CommandsTaking needs the table entry.
    if (known == nullptr || (CommandsTaking(*known) & command) == 0) continue;
    if (line.Has(option.name)) continue;
    // Empty for an option that has no counterpart; otherwise a typed --coc, for example, keeps out
    // the file's sensor.
    const std::string_view other = OptionNotWith(option.name);
    if (!other.empty() && line.Has(other)) continue;
    // The typed line is asked for the format, so without --format svg on it the paper is left out.
    if (option.name == "paper" && command == kCard && line.Value("format") != "svg") continue;
    added.push_back({option.name, option.value});
  }
  CommandLine merged = line;
  // The file's options go in front in the file's order, and the typed ones follow in theirs. No
  // name occurs in both groups, because the loop skipped those already typed.
  merged.options.insert(merged.options.begin(), added.begin(), added.end());
  return merged;
}

SubcommandResult RunDefaultsCommand(const CommandLine& line, const Defaults& defaults) {
  const std::string usage = "usage: " + std::string(kDefaultsUsage) + "\n";
  const auto refused = [&usage](const std::string& why) -> SubcommandResult {
    return {2, "", Prefix("defaults") + why + "\n" + usage};
  };
  if (!line.problem.empty()) return refused(line.problem);
  if (line.Has("help")) return {0, DefaultsHelp(), ""};
  if (!line.arguments.empty()) return refused("unexpected argument " + Quoted(line.arguments[0]));
  // Typed values pass through the same readers as the file's, so both are refused in the same
  // words.
  for (const GivenOption& given : line.options) {
    const std::string why = ValueProblem(DefaultsSubcommand(), given.name, given.value);
    if (!why.empty()) return refused(why);
  }
  // This text already has its prefix and line end, so it goes out as it is, without the usage
  // line.
  if (!defaults.refusal.empty()) return {2, "", defaults.refusal};

  std::string text = "defaults file: ";
  if (defaults.location.path) {
    text += Shown(*defaults.location.path) + WhereLookedFor(defaults.location) + "\n";
    if (!defaults.file.found) text += "  missing: no defaults\n";
  } else {
    text += "none (" + defaults.location.reason + ")\n";
  }
  // The file's options that the command line does not replace, then the command line's own.
  std::string options;
  // Uses the same two replacement tests as WithDefaults, but no test of which command takes the
  // option, since the listing is for no particular subcommand. With "unit ft" in the file, a typed
  // --unit m leaves only the typed one listed.
  for (const DefaultsOption& option : defaults.file.options) {
    const std::string_view other = OptionNotWith(option.name);
    if (line.Has(option.name) || (!other.empty() && line.Has(other))) continue;
    options += OptionLine(option.name, option.value, "line " + std::to_string(option.line));
  }
  for (const GivenOption& given : line.options) {
    const ProgramOption* known = FindOption(given.name);
    // Typed options that a defaults file may not hold are left out of the list.
    if (known != nullptr && known->in_defaults_file) {
      options += OptionLine(given.name, given.value, "command line");
    }
  }
  text += options.empty() ? "no options in effect\n" : "options in effect:\n" + options;
  return {0, text, ""};
}

}  // namespace lumivant
