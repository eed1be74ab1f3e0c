#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace lumivant::e2e {

// A print scheduler of the test's own: cupsd on a Unix socket in a temporary directory, with no
// TCP port and nothing system-wide touched. Its queues are raw queues whose printer is a small
// backend that stores each job's document as a file. The scheduler is stopped by its pid when
// the object goes, however the test ends.
class PrivateScheduler {
 public:
  PrivateScheduler();
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Empty when the scheduler runs; otherwise why it could not be started (for GTEST_SKIP).
  const std::string& unavailable() const { return unavailable_; }

  // "CUPS_SERVER=..." for the programs that print through it.
  std::string ClientEnvironment() const { return "CUPS_SERVER=" + socket_; }
  bool AddQueue(const std::string& name);
  // The documents of the jobs that reached `queue`'s printer, oldest first.
  std::vector<std::string> Documents(const std::string& queue) const;

  // Runs a client command of the scheduler (lpadmin, cupsreject ...) against it.
  bool Client(const std::string& command) const;
  void Freeze();
  void Thaw();
  void Stop();

 private:
  std::string base_;
  std::string socket_;
  std::string unavailable_;
  pid_t pid_ = -1;
  bool frozen_ = false;
};

}  // namespace lumivant::e2e
