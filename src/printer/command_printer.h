#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/error.h"
#include "console/printer.h"
#include "printer/command_run.h"
#include "printer/pipe_write.h"

namespace lumivant {

// How long a run of a printer command may take nothing of its printout.
struct CommandLimits {
  std::chrono::milliseconds input_wait = kPipeTimeLimit;  // for room in its input
};

// A printer that is a command, named by a printer path "|COMMAND": each printout is handed to a
// run of `/bin/sh -c COMMAND` of its own, with the user's rights, as the user wrote it. The run
// starts at the printout's first character and takes the printout on its standard input; when
// the printout ends its input is closed, and the run may take as long as it needs (a mail
// command, a print command on a slow network): nothing waits for it then. Its end is looked for
// whenever the printer is used again, and at the program's end it is waited for
// (`WaitForRuns`). What it writes never reaches the screen: standard output goes nowhere, and
// the end of standard error is kept for the reason of a run that ends badly (an exit status
// other than 0, or a signal), which is a failed printout. A run that has stopped reading while
// the printout goes on, or that takes nothing for a while, is a device fault: the next character
// starts a new run.
class CommandPrinter final : public PrinterPort {
 public:
  using Clock = std::chrono::steady_clock;

  // For a printer path that `Names` a command.
  explicit CommandPrinter(std::string_view printer_path, CommandLimits limits = {});
  // Runs still going are left to themselves.
  ~CommandPrinter() override;
  CommandPrinter(const CommandPrinter&) = delete;
  CommandPrinter& operator=(const CommandPrinter&) = delete;

  // True for a printer path that names a command.
  static bool Names(std::string_view printer_path);

  // Starts the command when no run is going.
  void Open() override;
  void Write(std::uint8_t byte) override;
  // Closes the run's input; the run goes on by itself.
  void EndPrintout() override;
  std::vector<Error> TakeFailedPrintouts() override;

  // Waits for the runs whose printout is over until each has ended, until `deadline` (none: no
  // limit) or until `wake` (when not -1) has something to read, whichever comes first. Gives
  // how many are still going; those that ended badly are failed printouts.
  int WaitForRuns(std::optional<Clock::time_point> deadline, int wake = -1);

  const std::string& path() const { return path_; }

 private:
  void Start();
  // Notes the runs whose printout is over that have ended since, without waiting.
  void CollectEnded();
  // The run of the printout in progress is on its own now.
  void LetGo();
  Error Failure(int code, const std::string& cause) const;

  std::string path_;
  std::string command_;
  CommandLimits limits_;
  std::unique_ptr<CommandRun> run_;                     // taking the printout in progress
  std::vector<std::unique_ptr<CommandRun>> finishing_;  // their printout over, not yet ended
  std::vector<Error> failed_;
};

}  // namespace lumivant
