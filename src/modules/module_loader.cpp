#include "modules/module_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumivant {

namespace {

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string ModuleDirectory(std::string& failure) {
  // The library folder of the installation, as the build was configured: relative to the
  // prefix, or absolute.
  const std::string libdir = LUMIVANT_MODULE_LIBDIR;
  char own_file[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", own_file, sizeof own_file - 1);
  if (length <= 0) {
    failure = std::string("the program cannot find its own file (/proc/self/exe: ") +
              std::strerror(errno) + ")";
    return {};
  }
  const std::string folder = ParentOf(std::string(own_file, static_cast<std::size_t>(length)));
  if (NameOf(folder) != "bin") return folder + "/modules";
  if (libdir.starts_with('/')) return libdir + "/lumivant";
  return ParentOf(folder) + "/" + libdir + "/lumivant";
}

LoadedModule LoadModule(const std::string& directory, const char* file, const char* entry,
                        int version) {
  const std::string path = directory + "/" + file;
  // Every symbol bound at once, so that a module that cannot work fails here rather than in the
  // middle of a picture or a printout; kept to itself, so that nothing of it mixes with the
  // program's own symbols.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    return {nullptr, reason != nullptr ? reason : path + ": cannot be loaded"};
  }
  using Entry = const void* (*)();
  void* symbol = dlsym(handle, entry);
  if (symbol == nullptr) {
    dlclose(handle);
    return {nullptr, path + ": has no entry " + entry};
  }
  // POSIX guarantees that a function's address survives the round trip through void*.
  const void* calls = reinterpret_cast<Entry>(symbol)();
  const int found = calls != nullptr ? *static_cast<const int*>(calls) : 0;
  if (found != version) {
    dlclose(handle);
    return {nullptr, path + ": built for interface version " + std::to_string(found) + ", not " +
                         std::to_string(version)};
  }
  return {calls, ""};
}

LoadedModule LoadModule(const char* file, const char* entry, int version) {
  std::string failure;
  const std::string directory = ModuleDirectory(failure);
  if (directory.empty()) return {nullptr, failure};
  return LoadModule(directory, file, entry, version);
}

}  // namespace lumivant
