/*
 * Feeds a printout byte by byte to a shell command and follows that command until it ends. A run
 * sits in run_ while it takes bytes, moves to finishing_ once its input is closed, and is dropped
 * when CollectEnded finds it ended, leaving an entry in failed_ if it ended badly. A run stopped
 * for taking nothing goes straight to failed_. No thread watches the runs, so an end is noticed
 * during a later call on this object.
 */
#include "printer/command_printer.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "console/error.h"
#include "printer/printer_device.h"

namespace lumivant {

namespace {

constexpr char kPrefix = '|';

// Whole seconds are given as such: 2000 becomes "2 s", 1500 stays "1500 ms".
std::string Duration(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 != 0) return std::to_string(duration.count()) + " ms";
  return std::to_string(duration.count() / 1000) + " s";
}

}  // namespace

bool CommandPrinter::Names(std::string_view printer_path) {
  return !printer_path.empty() && printer_path.front() == kPrefix;
}

// The path must not be empty, since substr(1) throws past the end; check it with Names first.
CommandPrinter::CommandPrinter(std::string_view printer_path, CommandLimits limits)
    : path_(printer_path), command_(printer_path.substr(1)), limits_(limits) {}

CommandPrinter::~CommandPrinter() {
  // Its input closed, a run that is still working carries on; only its descriptors go.
  if (run_) run_->CloseInput();
}

Error CommandPrinter::Failure(int code, const std::string& cause) const {
  return Error(code, "printer " + path_, cause);
}

void CommandPrinter::Open() {
  if (!run_) Start();
}

void CommandPrinter::Start() {
  CollectEnded();
  if (command_.find_first_not_of(" \t") == std::string::npos) {
    throw Failure(kDeviceUnavailable, "no command after |");
  }
  auto run = std::make_unique<CommandRun>();
  if (const int error_number = run->Start(command_); error_number != 0) {
    throw Failure(kDeviceUnavailable, std::strerror(error_number));
  }
  // Kept only after a successful start, so a failed one leaves run_ null and the next byte tries
  // again.
  run_ = std::move(run);
}

void CommandPrinter::Write(std::uint8_t byte) {
  if (!run_) Start();
  const int error_number = run_->Write(byte, limits_.input_wait);
  if (error_number == 0) return;
  if (error_number == ETIMEDOUT) {
    // It holds the printout up: stopped, so that no command can hold the program.
    const std::string cause = "it has taken nothing for " + Duration(limits_.input_wait);
    run_->Stop();
    // Ending() is empty until the run has been reaped, so Stop() has to come first.
    failed_.push_back(Failure(kDeviceIoError, cause + "; " + run_->Ending()));
    run_.reset();
    throw Failure(kDeviceFault, cause);
  }
  // Moves the run to finishing_, where a bad exit is still collected, and leaves run_ null for the
  // next byte.
  LetGo();
  throw Failure(PrinterErrorCode(error_number, false),
                error_number == EPIPE ? "it has stopped reading" : std::strerror(error_number));
}

void CommandPrinter::LetGo() {
  if (!run_) return;
  run_->CloseInput();  // the end of its input: the printout is all there
  finishing_.push_back(std::move(run_));
}

void CommandPrinter::EndPrintout() {
  LetGo();
  CollectEnded();
}

std::vector<Error> CommandPrinter::TakeFailedPrintouts() {
  CollectEnded();
  return std::exchange(failed_, {});
}

void CommandPrinter::CollectEnded() {
  std::erase_if(finishing_, [this](const std::unique_ptr<CommandRun>& run) {
    if (!run->Ended()) return false;
    if (!run->EndedWell()) failed_.push_back(Failure(kDeviceIoError, run->Ending()));
    return true;
  });
}

int CommandPrinter::WaitForRuns(std::optional<Clock::time_point> deadline, int wake) {
  for (;;) {
    CollectEnded();
    if (finishing_.empty()) return 0;
    std::vector<pollfd> watched;
    bool looking = false;
    for (const auto& run : finishing_) {
      run->AddWatched(watched);
      looking = looking || run->NeedsLooking();
    }
    const std::size_t wake_index = watched.size();
    if (wake >= 0) watched.push_back({wake, POLLIN, 0});
    int timeout = -1;
    if (deadline) {
      // Rounded up: 0.4 ms left polls for 1 ms, where 0 would spin until the deadline.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
      if (left.count() <= 0) return static_cast<int>(finishing_.size());
      timeout = static_cast<int>(left.count());
    }
    if (looking) {
      const int look = static_cast<int>(CommandRun::kEndLookInterval.count());
      timeout = timeout < 0 ? look : std::min(timeout, look);
    }
    // A timeout or an interrupted poll just goes round again, with the time left worked out
    // afresh.
    const int ready = ::poll(watched.data(), watched.size(), timeout);
    if (ready > 0 && wake >= 0 && watched[wake_index].revents != 0) {
      CollectEnded();
      return static_cast<int>(finishing_.size());
    }
  }
}

}  // namespace lumivant
