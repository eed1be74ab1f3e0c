#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace lumivant::e2e {

// A node of the test's own for a system character device (/dev/full, /dev/null), in a directory
// of its own. The program locks its printer while it holds it, so tests running side by side
// must not share the node every program shares; nor may a test's printer ever be a system path.
// Where the node cannot be made (only root can make device nodes), `path` is empty and
// `unavailable` says why, for the test to skip.
class DeviceNode {
 public:
  explicit DeviceNode(const std::string& system_path) {
    struct stat info {};
    char directory[] = "/tmp/lumivant-e2e-device-XXXXXX";
    if (::stat(system_path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) {
      unavailable_ = system_path + " is no character device";
      return;
    }
    if (mkdtemp(directory) == nullptr) {
      unavailable_ = std::string("no directory for a device node: ") + std::strerror(errno);
      return;
    }
    directory_ = directory;
    const std::string node = directory_ + "/printer";
    if (::mknod(node.c_str(), S_IFCHR | 0600, info.st_rdev) == 0) {
      path_ = node;
    } else {
      unavailable_ = "a node for " + system_path + " cannot be made: " + std::strerror(errno);
    }
  }
  ~DeviceNode() {
    if (!path_.empty()) std::remove(path_.c_str());
    if (!directory_.empty()) rmdir(directory_.c_str());
  }
  DeviceNode(const DeviceNode&) = delete;
  DeviceNode& operator=(const DeviceNode&) = delete;

  const std::string& path() const { return path_; }
  const std::string& unavailable() const { return unavailable_; }

 private:
  std::string path_;
  std::string directory_;
  std::string unavailable_;
};

}  // namespace lumivant::e2e
