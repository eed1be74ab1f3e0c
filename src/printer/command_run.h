#pragma once

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumivant {

// One run of a printer command: `/bin/sh -c COMMAND` in a session of its own, its standard
// input a pipe from the program, its standard output nothing, and the end of its standard error
// kept for the reason of a bad end. Nothing here blocks without a limit: the input is written
// within a time limit, and the run's end is looked for without waiting, or waited for together
// with other runs (see `AddWatched`).
class CommandRun {
 public:
  CommandRun() = default;
  // A run still going is left to itself: its descriptors are closed, nothing is stopped.
  ~CommandRun();
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;

  // Starts the command; 0, or the errno of the failure.
  int Start(const std::string& command);
  // Writes one byte to its input, waiting at most `limit` for room; 0 or the errno (EPIPE: it
  // has stopped reading, ETIMEDOUT: it took nothing within `limit`).
  int Write(std::uint8_t byte, std::chrono::milliseconds limit);
  // The end of its input: the printout is all there.
  void CloseInput();
  // Stops it (SIGTERM to its process group, SIGKILL to what is left of the group once the shell
  // has ended or after a grace period) and waits for its end.
  void Stop();

  // Keeps what it has written to standard error and looks, without waiting, for its end; true
  // once it has ended.
  bool Ended();
  // After it has ended: whether with exit status 0, and how it ended with the last line of its
  // standard error ("exit status 3: lpr: no queue", "killed by SIGKILL").
  bool EndedWell() const;
  std::string Ending() const;

  // What to watch while waiting for its end: its process descriptor, when the system has them,
  // and its standard error.
  void AddWatched(std::vector<pollfd>& watched) const;
  // Whether its end can only be found by looking again now and then (no process descriptor).
  bool NeedsLooking() const { return pidfd_ < 0; }
  // How often such a run's end is looked for while it is waited for.
  static constexpr std::chrono::milliseconds kEndLookInterval{20};

 private:
  // Keeps what it has written to standard error so far; false once that has ended.
  bool KeepErrors();
  bool Reap(int options);
  // Whether the shell has exited, without reaping it: until it is reaped, its process group
  // cannot be another's.
  bool ShellExited();
  void CloseDescriptors();

  pid_t pid_ = -1;
  int pidfd_ = -1;             // becomes readable when the run ends; -1 where the system has none
  int input_ = -1;             // the write end of its standard input
  int errors_ = -1;            // the read end of its standard error
  std::optional<int> status_;  // its wait status, once it has ended
  std::string kept_errors_;
};

}  // namespace lumivant
