#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace lumivant::e2e {

// A node of the test's own for a system character device (/dev/full, /dev/null). The program
// locks its printer while it holds it, so tests running side by side must not share the node
// every program shares. Falls back to the shared node where nodes cannot be made.
class DeviceNode {
 public:
  explicit DeviceNode(const std::string& shared_path) : path_(shared_path) {
    struct stat info {};
    char directory[] = "/tmp/lumivant-e2e-device-XXXXXX";
    if (::stat(shared_path.c_str(), &info) != 0 || mkdtemp(directory) == nullptr) return;
    directory_ = directory;
    const std::string node = directory_ + "/printer";
    if (::mknod(node.c_str(), S_IFCHR | 0600, info.st_rdev) == 0) path_ = node;
  }
  ~DeviceNode() {
    if (!directory_.empty()) {
      std::remove((directory_ + "/printer").c_str());
      rmdir(directory_.c_str());
    }
  }
  DeviceNode(const DeviceNode&) = delete;
  DeviceNode& operator=(const DeviceNode&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string directory_;
};

}  // namespace lumivant::e2e
