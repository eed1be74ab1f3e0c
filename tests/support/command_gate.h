#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace lumivant::testing {

// A named pipe at `path` that a printer command reads a line from: the command works on until
// the test opens the gate.
inline std::string MakeCommandGate(const std::string& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path;
}

// Lets the command on. Without waiting for ever on a command that has gone: its reader is
// looked for a few seconds.
inline void OpenCommandGate(const std::string& gate) {
  for (int wait = 0; wait < 500; ++wait) {
    const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      EXPECT_EQ(::write(fd, "go\n", 3), 3);
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "nothing reads " << gate;
}

}  // namespace lumivant::testing
