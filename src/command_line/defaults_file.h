#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivant {

// The variables that say where the defaults file is, each unset (nullopt) or its text.
struct DefaultsEnvironment {
  std::optional<std::string> lumivant_defaults;  // LUMIVANT_DEFAULTS
  std::optional<std::string> xdg_config_home;    // XDG_CONFIG_HOME
  std::optional<std::string> home;               // HOME

  static DefaultsEnvironment OfProcess();
};

// The defaults file to read, and how it was found; no path where none is read.
struct DefaultsLocation {
  std::optional<std::string> path;
  // "LUMIVANT_DEFAULTS", "XDG_CONFIG_HOME" or "HOME" for a path; otherwise why there is none.
  std::string reason;
};

// LUMIVANT_DEFAULTS where it is set (empty: no file), else $XDG_CONFIG_HOME/lumivant/defaults,
// else (XDG_CONFIG_HOME unset, empty or not an absolute path) $HOME/.config/lumivant/defaults.
DefaultsLocation LocateDefaultsFile(const DefaultsEnvironment& environment);

// An option as a line of the file gives it.
struct DefaultsOption {
  std::string_view name;  // the option table's
  std::optional<std::string> value;
  int line = 0;  // from 1
};

struct DefaultsFile {
  std::string path;
  bool found = false;  // false for a missing file, which holds no defaults
  std::vector<DefaultsOption> options;
  // What could not be read: "PATH:LINE: why" or "PATH: the system's reason"; empty when none.
  std::string problem;
};

// The options a file's text holds: one per line, as on the command line without the dashes
// ("unit m", "unit=m", "marked"), `#` beginning a comment, blank lines allowed. Only options
// the table lets a defaults file hold are taken, each once, and not both of a pair that is
// refused together; the first line that cannot be taken is the problem.
DefaultsFile ParseDefaults(const std::string& path, std::string_view text);

// The file read and parsed. A missing file is found = false, no problem; a file that cannot be
// read (not a regular file, unreadable, larger than a defaults file can be) is a problem.
DefaultsFile ReadDefaultsFile(const std::string& path);

// The names of the options a defaults file may hold, in the table's order: "unit, coc, ...".
std::string DefaultsFileOptionNames();

}  // namespace lumivant
