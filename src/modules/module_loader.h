#pragma once

#include <string>

namespace lumivant {

// A loadable module as the program finds it: the table of plain functions its entry function
// hands back, or why there is none.
struct LoadedModule {
  const void* calls = nullptr;
  std::string failure;  // empty when `calls` is there
};

// The folder the modules are loaded from, found from the program's own file (/proc/self/exe),
// never from the environment, the current directory or the library search path: a module is
// code that runs with the user's rights. An installed program (in a folder named bin) finds
// them in the library folder of that prefix, under lumivant/ (lib/lumivant); a program in a
// build tree in the modules folder beside it. Empty, with `failure` set, when the program
// cannot find its own file.
std::string ModuleDirectory(std::string& failure);

// Loads `file` from `directory` and asks its `entry` function for its table, whose first member
// is the interface version it was built for: a module of another version is refused rather than
// called wrongly. A module stays loaded for the rest of the program.
LoadedModule LoadModule(const std::string& directory, const char* file, const char* entry,
                        int version);

// As LoadModule, from the program's own ModuleDirectory.
LoadedModule LoadModule(const char* file, const char* entry, int version);

}  // namespace lumivant
