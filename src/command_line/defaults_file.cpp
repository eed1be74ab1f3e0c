#include "command_line/defaults_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "command_line/option_pairs.h"
#include "command_line/option_table.h"
#include "console/locale_characters.h"

namespace lumivant {

namespace {

// A file of a few options is a few hundred bytes; anything near this is not one, and is not
// read into memory whole.
constexpr std::size_t kLargestDefaultsFile = 64 * 1024;

constexpr std::string_view kBlanks = " \t";

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The path as a message writes it before ":LINE:": its control characters escaped, without the
// quotes, so that an editor can still take it as a place.
std::string PathInMessage(const std::string& path) {
  const std::string quoted = Quoted(path);
  return quoted.substr(1, quoted.size() - 2);
}

const ProgramOption* FindOption(std::string_view name) {
  for (const ProgramOption& option : kProgramOptions) {
    if (option.rule.name == name) return &option;
  }
  return nullptr;
}

// The words of a line, up to a word that begins with "#".
std::vector<std::string_view> WordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = line.find_first_not_of(kBlanks);
  while (start != std::string_view::npos && line[start] != '#') {
    const std::size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

// Why the words of one line cannot be taken, or nothing; `taken` gets the option.
std::optional<std::string> LineProblem(const std::vector<std::string_view>& words,
                                       const std::vector<DefaultsOption>& earlier,
                                       DefaultsOption& taken) {
  std::string_view name = words[0];
  std::optional<std::string> value;
  if (name.starts_with('-')) {
    return Quoted(name) + ": an option is written without its dashes in a defaults file";
  }
  if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
    value = std::string(name.substr(equals + 1));
    name = name.substr(0, equals);
  }
  const ProgramOption* option = FindOption(name);
  const std::string holds = " (a defaults file holds " + DefaultsFileOptionNames() + ")";
  if (option == nullptr) return "unknown option " + Quoted(name) + holds;
  if (!option->in_defaults_file) {
    return "option " + Quoted(name) + " cannot stand in a defaults file" + holds;
  }
  const std::size_t value_words = value ? 1 : 2;
  if (option->rule.value == OptionValue::None && (value || words.size() > 1)) {
    return "option " + Quoted(name) + " takes no value";
  }
  if (option->rule.value != OptionValue::None && !value && words.size() > 1) {
    value = std::string(words[1]);
  }
  if (option->rule.value == OptionValue::Required && !value) {
    return "option " + Quoted(name) + " needs a value";
  }
  if (words.size() > value_words) {
    return "unexpected " + Quoted(words[value_words]) + " after option " + Quoted(name);
  }
  for (const DefaultsOption& before : earlier) {
    if (before.name == option->rule.name) {
      return "option " + Quoted(name) + " again (line " + std::to_string(before.line) + ")";
    }
    if (before.name == OptionNotWith(option->rule.name)) {
      return "options " + Quoted(before.name) + " (line " + std::to_string(before.line) + ") and " +
             Quoted(name) + " cannot be given together";
    }
  }
  taken.name = option->rule.name;
  taken.value = std::move(value);
  return std::nullopt;
}

}  // namespace

DefaultsEnvironment DefaultsEnvironment::OfProcess() {
  return {Variable("LUMIVANT_DEFAULTS"), Variable("XDG_CONFIG_HOME"), Variable("HOME")};
}

DefaultsLocation LocateDefaultsFile(const DefaultsEnvironment& environment) {
  if (environment.lumivant_defaults) {
    if (environment.lumivant_defaults->empty()) return {std::nullopt, "LUMIVANT_DEFAULTS is empty"};
    return {environment.lumivant_defaults, "LUMIVANT_DEFAULTS"};
  }
  // A relative XDG_CONFIG_HOME is not one: it would name a different folder in every working
  // directory.
  const std::optional<std::string>& config = environment.xdg_config_home;
  if (config && config->starts_with('/')) {
    return {*config + "/lumivant/defaults", "XDG_CONFIG_HOME"};
  }
  if (environment.home && !environment.home->empty()) {
    return {*environment.home + "/.config/lumivant/defaults", "HOME"};
  }
  return {std::nullopt, "neither XDG_CONFIG_HOME nor HOME is set"};
}

DefaultsFile ParseDefaults(const std::string& path, std::string_view text) {
  DefaultsFile file;
  file.path = path;
  file.found = true;
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);  // a file with CR LF line ends
    const std::vector<std::string_view> words = WordsOf(line);
    if (words.empty()) continue;
    DefaultsOption option;
    option.line = number;
    if (const std::optional<std::string> problem = LineProblem(words, file.options, option)) {
      file.problem = PathInMessage(path) + ":" + std::to_string(number) + ": " + *problem;
      file.options.clear();
      return file;
    }
    file.options.push_back(std::move(option));
  }
  return file;
}

DefaultsFile ReadDefaultsFile(const std::string& path) {
  DefaultsFile file;
  file.path = path;
  // Not blocking on a named pipe nobody writes to: only a regular file is read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    // A missing file, or a folder on its path that does not exist, is no defaults.
    if (errno == ENOENT || errno == ENOTDIR) return file;
    file.problem = PathInMessage(path) + ": " + std::strerror(errno);
    return file;
  }
  std::string text;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    file.problem = PathInMessage(path) + ": " + std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.problem = PathInMessage(path) + ": " +
                   (S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t got = read(descriptor, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        file.problem = PathInMessage(path) + ": " + std::strerror(errno);
        break;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kLargestDefaultsFile) {
        file.problem = PathInMessage(path) + ": larger than " +
                       std::to_string(kLargestDefaultsFile / 1024) + " KiB, not a defaults file";
        break;
      }
    }
  }
  close(descriptor);
  if (!file.problem.empty()) return file;
  return ParseDefaults(path, text);
}

std::string DefaultsFileOptionNames() {
  std::string names;
  for (const ProgramOption& option : kProgramOptions) {
    if (option.in_defaults_file)
      names += (names.empty() ? "" : ", ") + std::string(option.rule.name);
  }
  return names;
}

}  // namespace lumivant
