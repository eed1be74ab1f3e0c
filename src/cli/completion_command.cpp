/*
 * Writes the shell scripts that complete lumivant's command line in bash, zsh and fish. Each
 * request reads the program's command, option and usage tables into one CompletionTables, which is
 * printed as shell code ahead of a fixed script text that does the matching at the prompt. bash
 * and zsh share the printed tables and the matching code and differ in their head and in the end
 * that talks to the shell; fish has its own form of each. The command function checks its
 * arguments first and hands the script back as text.
 */
#include "cli/completion_command.h"

#include <algorithm>
#include <vector>

#include "cli/command_table.h"
#include "command_line/option_pairs.h"
#include "console/locale_characters.h"
#include "depth_of_field/sensor_formats.h"

namespace lumivant {

namespace {

// These are the words offered after "completion". CompletionScript compares against its own
// literals, and the usage line and the refusals spell the names out too, so a shell added here has
// to be added in those places as well.
constexpr std::string_view kShells[] = {"bash", "zsh", "fish"};

// The options whose value is a file's name.
constexpr std::string_view kFileOptions[] = {"printer", "title-png"};

// The options after which a command line runs no subcommand: --version answers alone.
constexpr std::string_view kNoSubcommandAfter = "version";

// Held without a line end, because the help follows it with a blank line and a refusal with a
// single newline.
constexpr std::string_view kUsage = "usage: lumivant completion bash|zsh|fish";

using Words = std::vector<std::string>;

// A command as completion knows it; the program on the terminal has no name.
struct CommandEntry {
  // Empty for the program on the terminal; the empty name then serves as that entry's key in the
  // tables and in the scripts.
  std::string name;
  // Tested as a bit mask against the commands that take an option. With this default, a plain
  // CommandEntry{} stands for the program on the terminal.
  unsigned set = kInteractive;
  // Stays null for commands that are not in the subcommand table, which is how ValuesOf knows
  // there is no usage line of its own to read.
  const Subcommand* subcommand = nullptr;
};

// The subcommands in the order help lists them, then the other commands with a name.
std::vector<CommandEntry> NamedCommands() {
  std::vector<CommandEntry> commands;
  // The outer loop runs over the subcommands, so their order decides the result whatever the order
  // of kCommandNames. A subcommand without an entry in kCommandNames is left out, as there would
  // be no command bit to choose its options by.
  for (const Subcommand* command : Subcommands()) {
    for (const CommandName& name : kCommandNames) {
      if (name.name == command->name)
        commands.push_back({std::string(name.name), name.command, command});
    }
  }
  // Takes only the names the first pass cannot have added, so no command appears twice.
  for (const CommandName& name : kCommandNames) {
    if (FindSubcommand(name.name) == nullptr)
      commands.push_back({std::string(name.name), name.command});
  }
  return commands;
}

// Keeps the order in which words are first seen, which sorting the list to remove duplicates would
// lose. The search is linear, which suits lists of a few words.
void AddOnce(Words& words, std::string_view word) {
  if (std::find(words.begin(), words.end(), word) == words.end()) words.emplace_back(word);
}

// The options `set` takes, as a command line writes them, each short form after its long one.
Words OptionsOf(unsigned set) {
  Words words;
  for (const ProgramOption& option : kProgramOptions) {
    // One shared bit is enough: an option taken by several commands is listed for each of them.
    if ((CommandsTaking(option) & set) == 0) continue;
    words.push_back("--" + std::string(option.rule.name));
    // A short name of 0 means the option has none. Writing it anyway would put a NUL character
    // into the script.
    if (option.rule.short_name != 0) words.push_back(std::string{'-', option.rule.short_name});
  }
  return words;
}

// Tells a literal value from a placeholder by its characters alone: "in" and "1.5" pass, "MM"
// fails on its capitals. The test for an empty word is needed because all_of is true for an empty
// range. A literal value written with a capital or an underscore in a usage line would not be
// offered.
bool IsValueWord(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
  });
}

// The values a usage line lists after the option: "[--unit in|ft|m|cm|mm]" gives in, ft, m,
// cm and mm; a placeholder in capitals ("--coc MM") gives none.
Words UsageValues(std::string_view usage, std::string_view option) {
  Words values;
  // The trailing space makes the match end with the option's name, so looking for "unit" does not
  // stop at a longer name such as "--units", nor at an option written without a value, as in
  // "[--unit]".
  const std::string written = "--" + std::string(option) + " ";
  // Looks at each place the option is written, since a usage line may show it in several forms;
  // AddOnce merges what they list.
  for (std::size_t at = usage.find(written); at != std::string_view::npos;
       at = usage.find(written, at + 1)) {
    std::size_t start = at + written.size();
    // In "[--unit in|ft|m|cm|mm]" the match is at 1 and 7 characters long, so the list starts at 8
    // and ends at the bracket at 21, giving "in|ft|m|cm|mm". A list that runs to the end of the
    // usage has neither delimiter and ends with the text.
    std::size_t end = usage.find_first_of(" ]", start);
    if (end == std::string_view::npos) end = usage.size();
    std::string_view list = usage.substr(start, end - start);
    while (!list.empty()) {
      const std::size_t bar = list.find('|');
      // Without a further bar the count is npos, and substr then takes the rest of the list, so
      // the last value needs no case of its own. The break has to come before remove_prefix,
      // because npos + 1 wraps round to 0 and the loop would never end.
      const std::string_view word = list.substr(0, bar);
      if (IsValueWord(word)) AddOnce(values, word);
      if (bar == std::string_view::npos) break;
      list.remove_prefix(bar + 1);
    }
  }
  return values;
}

// The values completion offers for `option` given to `command`: "files" for a file's name, the
// sensor table's names, or the values the command's usage lists; where the command lists none
// (the program on the terminal, which has not been told its subcommand yet, or lumivant
// defaults), those of every subcommand.
Words ValuesOf(std::string_view option, const CommandEntry& command) {
  // Checked before anything else, so a file option gives the marker for each command, whatever a
  // usage line shows. The scripts compare the whole reply with "files", so the marker has to be
  // the only word.
  if (std::find(std::begin(kFileOptions), std::end(kFileOptions), option) !=
      std::end(kFileOptions)) {
    return {"files"};
  }
  Words values;
  // The names come from the sensor table itself, so a format added there is completed without a
  // change here.
  if (option == "sensor") {
    for (const SensorFormat& format : SensorFormats()) values.emplace_back(format.name);
    return values;
  }
  if (command.subcommand != nullptr) values = UsageValues(command.subcommand->usage, option);
  // A subcommand that lists no values gives an empty result on purpose: offering another
  // subcommand's values would suggest words that its own usage does not show.
  if (!values.empty() || command.subcommand != nullptr) return values;
  for (const Subcommand* subcommand : Subcommands()) {
    for (const std::string& value : UsageValues(subcommand->usage, option)) AddOnce(values, value);
  }
  return values;
}

// The words a command takes as its first argument.
Words ArgumentsOf(const CommandEntry& command) {
  Words words;
  // Compared for equality rather than as a mask, so only the entry that is exactly this command
  // gets the words. Other commands get an empty list, which MakeTables leaves out.
  if (command.set == kHelp) {
    for (const Subcommand* subcommand : Subcommands()) words.emplace_back(subcommand->name);
    words.emplace_back("sensors");
    words.emplace_back("defaults");
    words.emplace_back("completion");
  } else if (command.set == kCompletion) {
    words.assign(std::begin(kShells), std::end(kShells));
  }
  return words;
}

// The shells split the result at the spaces again, so a word that itself held a space would come
// out as two offers.
std::string Joined(const Words& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// What every script holds, worked out once from the tables.
struct CompletionTables {
  // Offered as they stand when no command has been typed yet, so the program's empty name is kept
  // out of this list.
  Words commands;
  // Vectors of pairs rather than a map keep the order of the source tables, so the same tables
  // give the same script text.
  std::vector<std::pair<std::string, Words>> options;  // by command name ("" for the program)
  Words value_options;
  Words optional_value_options;  // a value that is never an option word
  // By "COMMAND:--OPTION", for every option with values that the command takes, and for the
  // program any option with values (it may stand before the subcommand's name).
  std::vector<std::pair<std::string, Words>> values;
  // Holds only options that have a short form; the scripts take an empty answer to mean that the
  // word is already the name to use.
  std::vector<std::pair<std::string, std::string>> short_to_long;
  // Long names on both sides, since the scripts turn each option into its long form before they
  // look it up.
  std::vector<std::pair<std::string, std::string>> not_with;
  Words no_subcommand;
  std::vector<std::pair<std::string, Words>> arguments;
};

CompletionTables MakeTables() {
  CompletionTables tables;
  std::vector<CommandEntry> commands = NamedCommands();
  // The names are copied before the nameless program entry goes in at the front; the other way
  // round, the list of commands would begin with an empty word.
  for (const CommandEntry& command : commands) tables.commands.push_back(command.name);
  commands.insert(commands.begin(), CommandEntry{});
  for (const CommandEntry& command : commands) {
    tables.options.emplace_back(command.name, OptionsOf(command.set));
    const Words arguments = ArgumentsOf(command);
    // A missing key needs no entry: the bash and zsh lookup falls to its default arm and the fish
    // one prints nothing, and both read as no words.
    if (!arguments.empty()) tables.arguments.emplace_back(command.name, arguments);
  }
  for (const ProgramOption& option : kProgramOptions) {
    const std::string name = "--" + std::string(option.rule.name);
    if (option.rule.short_name != 0) {
      tables.short_to_long.emplace_back(std::string{'-', option.rule.short_name}, name);
    }
    const unsigned taken_by = CommandsTaking(option);
    // Equality picks the options that the program on the terminal takes and no named command does.
    // Once one of these is given, the scripts stop offering command names.
    if (taken_by == kInteractive || option.rule.name == kNoSubcommandAfter) {
      tables.no_subcommand.push_back(name);
    }
    // Flags leave the loop here, after their short form and their effect on subcommands have been
    // recorded, which apply to them as well.
    if (option.rule.value == OptionValue::None) continue;
    tables.value_options.push_back(name);
    // Such an option stands in both lists. The scripts find it among the value options first and
    // then consult this one: at a word beginning like an option they offer options after an
    // optional value, but still the values after a required one.
    if (option.rule.value == OptionValue::Optional) tables.optional_value_options.push_back(name);
    for (const CommandEntry& command : commands) {
      if (!command.name.empty() && (taken_by & command.set) == 0) continue;
      Words values = ValuesOf(option.rule.name, command);
      // The key joins command and option, as in "help:--name", and begins with the colon for the
      // program. Options without known values get no entry, so nothing is offered for them.
      if (!values.empty()) tables.values.emplace_back(command.name + ":" + name, std::move(values));
    }
  }
  for (const OptionPair& pair : kOptionsNotTogether) {
    // Entered in both directions because the scripts ask with the option they are about to offer,
    // and either one of the pair may already be on the line.
    tables.not_with.emplace_back("--" + std::string(pair.one), "--" + std::string(pair.other));
    tables.not_with.emplace_back("--" + std::string(pair.other), "--" + std::string(pair.one));
  }
  return tables;
}

// A `case` of bash and zsh: each key's words into _lumivant_reply.
std::string ShCase(const std::string& function, const std::string& what,
                   const std::vector<std::pair<std::string, Words>>& entries) {
  // All these functions answer in the one variable _lumivant_reply, which spares a subshell for
  // each lookup. A caller has to use the answer before its next lookup overwrites it.
  std::string text = "# " + what + "\n" + function + "() {\n    case $1 in\n";
  for (const auto& [key, words] : entries) {
    // An empty key has to be written as a quoted empty string, since a bare closing parenthesis is
    // no valid pattern. The key "completion" gives: completion) _lumivant_reply="bash zsh fish" ;;
    text += "        " + (key.empty() ? std::string("\"\"") : key) + ") _lumivant_reply=\"" +
            Joined(words) + "\" ;;\n";
  }
  // The default arm clears the reply; without it an unknown key would leave the previous lookup's
  // words standing as its answer.
  return text + "        *) _lumivant_reply=\"\" ;;\n    esac\n}\n";
}

// Wraps each single word in a list of one, so that the pair tables go through the same ShCase and
// FishSwitch as the others.
std::vector<std::pair<std::string, Words>> AsLists(
    const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::pair<std::string, Words>> lists;
  for (const auto& [key, word] : pairs) lists.push_back({key, {word}});
  return lists;
}

// The tables as bash and zsh read them.
std::string ShTables(const CompletionTables& tables) {
  // The option lists are padded with a space at both ends because the script tests membership with
  // the pattern *" $long "*, which would otherwise miss the first and last words. The commands are
  // only offered, never searched that way, and need no padding. The function names and variables
  // here are those the shared script text calls, so they have to change together.
  return "_lumivant_commands=\"" + Joined(tables.commands) + "\"\n" +
         "# The options that take a value: the next word, or after \"=\".\n" +
         "_lumivant_value_options=\" " + Joined(tables.value_options) + " \"\n" +
         "# The options whose value is left out where the next word is an option.\n" +
         "_lumivant_optional_value_options=\" " + Joined(tables.optional_value_options) + " \"\n" +
         "# The options after which no subcommand follows.\n" + "_lumivant_no_subcommand=\" " +
         Joined(tables.no_subcommand) + " \"\n" +
         ShCase("_lumivant_options",
                "The options a command takes; \"\" is the program on the terminal.",
                tables.options) +
         ShCase("_lumivant_values",
                "The values of an option given to a command, as COMMAND:OPTION; \"files\" for a "
                "file's name.",
                tables.values) +
         ShCase("_lumivant_long", "The long form of a short option.",
                AsLists(tables.short_to_long)) +
         ShCase("_lumivant_not_with", "The option refused together with an option.",
                AsLists(tables.not_with)) +
         ShCase("_lumivant_arguments", "The words a command takes as its first argument.",
                tables.arguments);
}

// The reading of the words, once for bash and zsh (which runs it in its sh emulation).
constexpr std::string_view kShCompletion = R"(
# True for a word the program reads as an option: a minus sign, then neither a digit nor a point.
_lumivant_is_option() {
    case $1 in
        -[0-9.]*) return 1 ;;
        -?*) return 0 ;;
    esac
    return 1
}

# The offers for the words after "lumivant", the one being completed last. Sets _lumivant_offers
# (the words offered), _lumivant_files (1: a file's name instead), _lumivant_prefix (the
# "--option=" before a value) and _lumivant_current (what an offer must begin with).
_lumivant_complete() {
    local count=$# cur="" prev="" option="" prefix="" i=0 word="" next="" long=""
    eval "cur=\${$count}"
    [ "$count" -gt 1 ] && eval "prev=\${$((count - 1))}"
    # A value after "=": bash splits --format=c into "--format" "=" "c" (or keeps one word where
    # "=" is not in COMP_WORDBREAKS, as zsh does).
    if [ "$cur" = "=" ]; then
        option=$prev cur=""
    elif [ "$prev" = "=" ] && [ "$count" -gt 2 ]; then
        eval "option=\${$((count - 2))}"
    else
        case $cur in
            --*=*) option=${cur%%=*} prefix=${cur%%=*}= cur=${cur#*=} ;;
            *) case $prev in --*) option=$prev ;; esac ;;
        esac
    fi

    # The command is the first argument: not an option, not an option's value; after "--" every
    # word is an argument.
    local command="" arguments_after=0 dashes="" given=" " no_subcommand="" last=$((count - 1))
    while [ "$i" -lt "$last" ]; do
        i=$((i + 1))
        eval "word=\${$i}"
        if [ -z "$dashes" ]; then
            if [ "$word" = "--" ]; then
                dashes=1
                continue
            fi
            if _lumivant_is_option "$word"; then
                _lumivant_long "${word%%=*}"
                long=${_lumivant_reply:-${word%%=*}}
                given="$given$long "
                if [ -z "$command" ]; then
                    case $_lumivant_no_subcommand in *" $long "*) no_subcommand=1 ;; esac
                fi
                case $word in *=*) continue ;; esac
                case $_lumivant_value_options in
                    *" $long "*)
                        eval "next=\${$((i + 1))}"
                        if [ "$next" = "=" ]; then
                            i=$((i + 1))
                            eval "next=\${$((i + 1))}"
                        fi
                        _lumivant_is_option "$next" || i=$((i + 1))
                        ;;
                esac
                continue
            fi
        fi
        if [ -z "$command" ]; then command=$word; else arguments_after=$((arguments_after + 1)); fi
    done

    _lumivant_offers="" _lumivant_files="" _lumivant_prefix=$prefix _lumivant_current=$cur
    if [ -z "$dashes" ]; then
        case $_lumivant_value_options in
            *" $option "*)
                # An optional value is left out where an option follows.
                case $_lumivant_optional_value_options in
                    *" $option "*) [ "$cur" = - ] || _lumivant_is_option "$cur" && option="" ;;
                esac
                ;;
            *) option="" ;;
        esac
        if [ -n "$option" ]; then
            _lumivant_values "$command:$option"
            if [ "$_lumivant_reply" = files ]; then _lumivant_files=1; else _lumivant_offers=$_lumivant_reply; fi
            return 0
        fi
        if [ "$cur" = - ] || _lumivant_is_option "$cur"; then
            local option_word=""
            _lumivant_options "$command"
            for option_word in $_lumivant_reply; do
                # An option given once is not offered again, nor one refused with one given.
                _lumivant_long "$option_word"
                long=${_lumivant_reply:-$option_word}
                case $given in *" $long "*) continue ;; esac
                _lumivant_not_with "$long"
                if [ -n "$_lumivant_reply" ]; then
                    case $given in *" $_lumivant_reply "*) continue ;; esac
                fi
                _lumivant_offers="$_lumivant_offers${_lumivant_offers:+ }$option_word"
            done
            return 0
        fi
    fi
    if [ -z "$command" ]; then
        [ -n "$no_subcommand" ] || _lumivant_offers=$_lumivant_commands
    elif [ "$arguments_after" = 0 ]; then
        _lumivant_arguments "$command"
        _lumivant_offers=$_lumivant_reply
    fi
    return 0
}
)";

constexpr std::string_view kBashHead =
    "# bash completion for lumivant: the subcommands, their options and the options' values.\n"
    "# Made by `lumivant completion bash` from the program's own tables; installed as\n"
    "# share/bash-completion/completions/lumivant, loaded when `lumivant` is first completed.\n\n";

// The slice drops the program's name and ends with the word at the cursor: for "lumivant
// completion ba" COMP_CWORD is 2 and the words are "completion" and "ba". compgen compares the
// value alone, so the "--option=" prefix is put back after filtering. File names are read line by
// line to keep their spaces, and from a process substitution rather than a pipe, because a pipe
// would fill COMPREPLY in a subshell and lose it.
constexpr std::string_view kBashEnd = R"(
_lumivant() {
    _lumivant_complete "${COMP_WORDS[@]:1:COMP_CWORD}"
    COMPREPLY=()
    local word
    if [[ -n $_lumivant_files ]]; then
        compopt -o filenames 2>/dev/null
        while IFS= read -r word; do
            COMPREPLY+=("$_lumivant_prefix$word")
        done < <(compgen -f -- "$_lumivant_current")
        return 0
    fi
    for word in $(compgen -W "$_lumivant_offers" -- "$_lumivant_current"); do
        COMPREPLY+=("$_lumivant_prefix$word")
    done
    return 0
}

complete -F _lumivant lumivant
)";

// The #compdef line has to stay the very first of the script, since compinit reads a file's first
// line to learn which command it completes.
constexpr std::string_view kZshHead =
    "#compdef lumivant\n"
    "# zsh completion for lumivant: the subcommands, their options and the options' values.\n"
    "# Made by `lumivant completion zsh` from the program's own tables; installed as _lumivant\n"
    "# in share/zsh/vendor-completions, which compinit finds on Debian's fpath.\n\n";

// The wrapper limits sh emulation to the shared code, which relies on sh rules, while _lumivant
// itself keeps zsh's. Moving the "--option=" part from PREFIX to IPREFIX lets compadd and _files
// match the value alone. The = flag splits the offers, which zsh does not do by itself. The last
// line is needed because the file is autoloaded: its first call runs the whole body, which must
// define the functions and also complete.
constexpr std::string_view kZshEnd = R"(
_lumivant_complete_words() {
    emulate -L sh
    _lumivant_complete "$@"
}

_lumivant() {
    _lumivant_complete_words "${(@)words[2,CURRENT]}"
    if [[ -n $_lumivant_prefix ]]; then
        IPREFIX=$IPREFIX$_lumivant_prefix
        PREFIX=${PREFIX#"$_lumivant_prefix"}
    fi
    if [[ -n $_lumivant_files ]]; then
        _files
    else
        compadd -- ${=_lumivant_offers}
    fi
}

_lumivant "$@"
)";

// A `switch` of fish: each key's words, one a line.
std::string FishSwitch(const std::string& function, const std::string& what,
                       const std::vector<std::pair<std::string, Words>>& entries) {
  // Prints the words instead of setting a variable, one to a line, because fish splits a command
  // substitution at line ends and not at spaces.
  std::string text = "# " + what + "\nfunction " + function + "\n    switch $argv[1]\n";
  for (const auto& [key, words] : entries) {
    text += "        case " + (key.empty() ? std::string("''") : "'" + key + "'") + "\n" +
            "            printf '%s\\n' " + Joined(words) + "\n";
  }
  return text + "    end\nend\n";
}

// Carries the same tables as ShTables, but as real fish lists: contains compares whole elements,
// so no padding with spaces is needed. They are global because the completion functions read them
// long after the script has been loaded.
std::string FishTables(const CompletionTables& tables) {
  return "set -g __lumivant_commands " + Joined(tables.commands) + "\n" +
         "# The options that take a value: the next word, or after \"=\".\n" +
         "set -g __lumivant_value_options " + Joined(tables.value_options) + "\n" +
         "# The options whose value is left out where the next word is an option.\n" +
         "set -g __lumivant_optional_value_options " + Joined(tables.optional_value_options) +
         "\n" + "# The options after which no subcommand follows.\n" +
         "set -g __lumivant_no_subcommand " + Joined(tables.no_subcommand) + "\n" +
         FishSwitch("__lumivant_options",
                    "The options a command takes; '' is the program on the terminal.",
                    tables.options) +
         FishSwitch("__lumivant_values",
                    "The values of an option given to a command, as COMMAND:OPTION; \"files\" for "
                    "a file's name.",
                    tables.values) +
         FishSwitch("__lumivant_long", "The long form of a short option.",
                    AsLists(tables.short_to_long)) +
         FishSwitch("__lumivant_not_with", "The option refused together with an option.",
                    AsLists(tables.not_with)) +
         FishSwitch("__lumivant_arguments", "The words a command takes as its first argument.",
                    tables.arguments);
}

constexpr std::string_view kFishHead =
    "# fish completion for lumivant: the subcommands, their options and the options' values.\n"
    "# Made by `lumivant completion fish` from the program's own tables; installed as\n"
    "# lumivant.fish in share/fish/vendor_completions.d, loaded when `lumivant` is first\n"
    "# completed.\n\n";

// Follows the same steps as the bash and zsh text, so a change of rule belongs in both. It prints
// the offers unfiltered, as fish itself narrows them to what has been typed. The quotes round the
// current word keep it as an argument when it is empty, so that the last argument is still the
// word being completed. With -f fish adds no file names of its own; they come only from the branch
// for "files".
constexpr std::string_view kFishCompletion = R"(
# True for a word the program reads as an option: a minus sign, then neither a digit nor a point.
function __lumivant_is_option
    string match -qr -- '^-[^0-9.]' "$argv[1]"
end

# The offers for the words after "lumivant", the one being completed last, one a line.
function __lumivant_complete
    set -l count (count $argv)
    set -l cur $argv[$count]
    set -l prev ''
    test $count -gt 1; and set prev $argv[(math $count - 1)]
    set -l option ''
    set -l prefix ''
    if string match -q -- '--*=*' "$cur"
        set option (string replace -r -- '=.*' '' "$cur")
        set prefix "$option="
        set cur (string replace -r -- '^[^=]*=' '' "$cur")
    else if string match -q -- '--*' "$prev"
        set option $prev
    end

    # The command is the first argument: not an option, not an option's value; after "--" every
    # word is an argument.
    set -l command ''
    set -l arguments_after 0
    set -l dashes ''
    set -l given
    set -l no_subcommand ''
    set -l last (math $count - 1)
    set -l i 0
    while test $i -lt $last
        set i (math $i + 1)
        set -l word $argv[$i]
        if test -z "$dashes"
            if test "$word" = --
                set dashes 1
                continue
            end
            if __lumivant_is_option "$word"
                set -l name (string replace -r -- '=.*' '' "$word")
                set -l long (__lumivant_long $name)
                test -n "$long"; or set long $name
                set -a given $long
                if test -z "$command"; and contains -- $long $__lumivant_no_subcommand
                    set no_subcommand 1
                end
                if not string match -q -- '*=*' "$word"; and contains -- $long $__lumivant_value_options
                    set -l next ''
                    test $i -lt $count; and set next $argv[(math $i + 1)]
                    __lumivant_is_option "$next"; or set i (math $i + 1)
                end
                continue
            end
        end
        if test -z "$command"
            set command $word
        else
            set arguments_after (math $arguments_after + 1)
        end
    end

    if test -z "$dashes"
        if contains -- "$option" $__lumivant_value_options
            # An optional value is left out where an option follows.
            if contains -- "$option" $__lumivant_optional_value_options
                if test "$cur" = -; or __lumivant_is_option "$cur"
                    set option ''
                end
            end
        else
            set option ''
        end
        if test -n "$option"
            set -l values (__lumivant_values "$command:$option")
            if test "$values" = files
                for file in (__fish_complete_path "$cur")
                    printf '%s\n' "$prefix$file"
                end
            else
                for value in $values
                    printf '%s\n' "$prefix$value"
                end
            end
            return 0
        end
        if test "$cur" = -; or __lumivant_is_option "$cur"
            for option_word in (__lumivant_options "$command")
                # An option given once is not offered again, nor one refused with one given.
                set -l long (__lumivant_long $option_word)
                test -n "$long"; or set long $option_word
                contains -- $long $given; and continue
                set -l other (__lumivant_not_with $long)
                test -n "$other"; and contains -- $other $given; and continue
                printf '%s\n' $option_word
            end
            return 0
        end
    end
    if test -z "$command"
        test -n "$no_subcommand"; or printf '%s\n' $__lumivant_commands
    else if test $arguments_after = 0
        __lumivant_arguments $command
    end
    return 0
end

function __lumivant_offers
    set -l words (commandline -opc)
    set -e words[1]
    set -l current (commandline -ct)
    __lumivant_complete $words "$current"
end

complete -c lumivant -f -a '(__lumivant_offers)'
)";

}  // namespace

// Joins head, tables, matching code and end in that order. The zsh head must come first for its
// #compdef line, and the end last, because the zsh end calls the completion as soon as it is read.
// The name must match exactly, in lower case; anything else gives nullopt, which the caller turns
// into a refusal.
std::optional<std::string> CompletionScript(std::string_view shell) {
  const CompletionTables tables = MakeTables();
  if (shell == "bash") {
    // At "lumivant completion ba" the shared code scans the words before the last, takes
    // "completion" as the command, finds no argument after it and looks up its arguments; the end
    // then narrows "bash zsh fish" to "bash".
    return std::string(kBashHead) + ShTables(tables) + std::string(kShCompletion) +
           std::string(kBashEnd);
  }
  if (shell == "zsh") {
    return std::string(kZshHead) + ShTables(tables) + std::string(kShCompletion) +
           std::string(kZshEnd);
  }
  if (shell == "fish") {
    return std::string(kFishHead) + FishTables(tables) + std::string(kFishCompletion);
  }
  return std::nullopt;
}

// The zsh script is shown going to a file rather than being sourced, since its last line runs the
// completion, which only makes sense when the completion system loads it.
std::string CompletionHelp() {
  return std::string(kUsage) +
         "\n\nPrints the completion script for the shell: the subcommands, their options and\n"
         "the options' values, as the program's own tables have them. The package installs\n"
         "all three; to load one by hand:\n"
         "  bash: source <(lumivant completion bash)\n"
         "  zsh:  lumivant completion zsh > ~/.zfunc/_lumivant   (~/.zfunc on fpath)\n"
         "  fish: lumivant completion fish > ~/.config/fish/completions/lumivant.fish\n";
}

SubcommandResult RunCompletionCommand(const CommandLine& line) {
  const std::string usage = std::string(kUsage) + "\n";
  // Puts the reason and the usage line in the third field, leaves the second empty and sets the
  // first to 2; the successful returns have 0 and their text in the second.
  const auto refused = [&usage](const std::string& why) -> SubcommandResult {
    return {2, "", "lumivant completion: " + why + "\n" + usage};
  };
  // A line that could not be read is refused even if it also asks for help; help in turn comes
  // before the argument checks, so it needs no SHELL.
  if (!line.problem.empty()) return refused(line.problem);
  if (line.Has("help")) return {0, CompletionHelp(), ""};
  // This check and the next guard the indexing below: arguments[1] is read only when there are two
  // or more, and arguments[0] only when exactly one is left.
  if (line.arguments.empty()) return refused("expects SHELL (bash, zsh or fish)");
  if (line.arguments.size() > 1) return refused("unexpected argument " + Quoted(line.arguments[1]));
  // CompletionScript is the judge of which shells exist, so the name is not checked against
  // kShells here.
  const std::optional<std::string> script = CompletionScript(line.arguments[0]);
  if (!script)
    return refused("no completion for " + Quoted(line.arguments[0]) + " (bash, zsh or fish)");
  return {0, *script, ""};
}

}  // namespace lumivant
