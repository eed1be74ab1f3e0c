#pragma once

// The edge of the print-queue module, which no exception may cross: every call into it is made
// through these, and what went wrong is kept as words for the program to ask.

#include <exception>
#include <string>
#include <utility>

#include "console/error.h"
#include "modules/cups/print_queue_interface.h"

namespace lumivant {

// What the last call that failed tells the program: what failed and why.
struct PrintQueueFailure {
  std::string source;
  std::string cause;
};

// Runs `work`: 0 when it is done, a printer error's code with its words kept in `failure`, and
// for any other exception a device fault of the print queue, with the exception's message, or
// without one a plain word that the module failed.
template <typename Work>
int GuardedCall(PrintQueueFailure& failure, Work work) {
  try {
    work();
    return 0;
  } catch (const Error& error) {
    failure = {error.source(), error.cause()};
    return error.code();
  } catch (const std::exception& error) {
    failure = {"printer " + std::string(kPrintQueuePrefix), error.what()};
  } catch (...) {
    failure = {"printer " + std::string(kPrintQueuePrefix), "the print-queue module failed"};
  }
  return kDeviceFault;
}

// A new `T` made of `arguments`, or null when making it throws, whatever it throws.
template <typename T, typename... Arguments>
T* NewOrNull(Arguments&&... arguments) {
  try {
    return new T(std::forward<Arguments>(arguments)...);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace lumivant
