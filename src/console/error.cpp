#include "console/error.h"

namespace lumivant {

std::string_view ErrorText(int code) {
  switch (code) {
    case kOutOfData: return "Out of DATA";
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kDivisionByZero: return "Division by zero";
    case kTypeMismatch: return "Type mismatch";
    case kDeviceTimeout: return "Device timeout";
    case kDeviceFault: return "Device fault";
    case kOutOfPaper: return "Out of paper";
    case kDeviceIoError: return "Device I/O error";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    default: return "Unprintable error";
  }
}

const char* Error::what() const noexcept { return ErrorText(code_).data(); }

std::string Error::Reason() const {
  std::string reason = source_.empty() ? "" : source_ + ": ";
  reason += ErrorText(code_);
  // A cause that only says again what the code's text says ("Permission denied" for "Permission
  // denied") is left out, so that the message names the problem once.
  if (!cause_.empty() && cause_ != ErrorText(code_)) reason += " (" + cause_ + ")";
  return reason;
}

void RaiseError(int code) { throw Error(code); }

}  // namespace lumivant
