#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/error.h"
#include "console/printer.h"
#include "printer/pipe_write.h"

namespace lumivant {

// How long a run of a printer command is waited for.
struct CommandLimits {
  std::chrono::milliseconds input_wait = kPipeTimeLimit;  // for room in its input
  std::chrono::milliseconds end_wait = kPipeTimeLimit;    // for its end after the printout
};

// A printer that is a command, named by a printer path "|COMMAND": each printout is handed to a
// run of `/bin/sh -c COMMAND` of its own, with the user's rights, as the user wrote it. The run
// starts at the printout's first character and takes the printout on its standard input; when
// the printout ends its input is closed and the run waited for. What it writes never reaches the
// screen: standard output goes nowhere, and the end of standard error is kept for the reason of
// a run that ends badly (an exit status other than 0, or a signal), which is a failed printout.
// A run that has stopped reading while the printout goes on, or that takes nothing for a while,
// is a device fault: the next character starts a new run. A run still going a while after its
// printout has ended is stopped, so that no command can hold the program.
class CommandPrinter final : public PrinterPort {
 public:
  // For a printer path that `Names` a command.
  explicit CommandPrinter(std::string_view printer_path, CommandLimits limits = {});
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // True for a printer path that names a command.
  static bool Names(std::string_view printer_path);

  // Starts the command when no run is going.
  void Open() override;
  void Write(std::uint8_t byte) override;
  void EndPrintout() override;
  std::vector<Error> TakeFailedPrintouts() override;

 private:
  void Start();
  // Closes the run's input and waits for its end; a run that does not end within `wait` is
  // stopped. A bad end is noted as a failed printout.
  void Finish(std::chrono::milliseconds wait, const std::string& why_stopped);
  // Waits up to `wait` for the run to end, keeping what it writes to standard error; true once
  // it has ended, with its wait status in `status`.
  bool WaitForEnd(std::chrono::milliseconds wait, int& status);
  // Keeps what the run has written to standard error so far; false once that has ended.
  bool KeepErrors();
  void CloseDescriptors();
  Error Failure(int code, const std::string& cause) const;

  std::string path_;
  std::string command_;
  CommandLimits limits_;
  pid_t pid_ = -1;
  int pidfd_ = -1;   // becomes readable when the run ends; -1 where the system has none
  int input_ = -1;   // the write end of the run's standard input
  int errors_ = -1;  // the read end of its standard error
  std::string kept_errors_;
  std::vector<Error> failed_;
};

}  // namespace lumivant
