#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace lumivant::e2e {

// A printer that is a spool file of the test's own; one that cannot be made fails the test.
struct SpoolFile {
  SpoolFile() {
    char name[] = "/tmp/lumivant-e2e-printer-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("no temporary spool file");
    close(fd);
    path = name;
  }
  ~SpoolFile() { std::remove(path.c_str()); }
  std::string Contents() const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path;
};

}  // namespace lumivant::e2e
