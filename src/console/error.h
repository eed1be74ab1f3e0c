#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace lumivant {

// The codes by which the program names its errors.
enum ErrorCode : int {
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kDeviceIoError = 57,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
};

// The text by which the program names an error code ("Overflow", "Out of paper", ...).
std::string_view ErrorText(int code);

// An error raised at the failing operation. It unwinds to the printer-statement sender (which
// retries device faults and out-of-paper reports) or to the restart point.
class Error : public std::exception {
 public:
  explicit Error(int code) : code_(code) {}
  // An error of a device, with what it is ("printer /dev/lp0") and the system's own word for
  // the cause ("No such file or directory"), for telling the user afterwards.
  Error(int code, std::string source, std::string cause)
      : code_(code), source_(std::move(source)), cause_(std::move(cause)) {}
  int code() const { return code_; }
  const char* what() const noexcept override;

  // "printer /dev/lp0: Device unavailable (No such file or directory)", or the error's text
  // alone ("Division by zero").
  std::string Reason() const;
  const std::string& source() const { return source_; }
  const std::string& cause() const { return cause_; }

 private:
  int code_;
  std::string source_;
  std::string cause_;
};

[[noreturn]] void RaiseError(int code);

// Ends the whole program with an exit status (Ctrl+C in an entry). Not an Error: nothing
// catches it but the program entry, which restores the terminal and exits.
struct ProgramExit {
  int status = 0;
};

}  // namespace lumivant
