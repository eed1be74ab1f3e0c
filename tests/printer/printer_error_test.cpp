/*
 * Checks that the error built from a code, a device name and a cause keeps the code, and that its
 * reason shows the cause in parentheses unless it is empty or equals the code's own text.
 */
#include "printer/printer_error.h"

#include <gtest/gtest.h>

#include <string>

#include "console/error.h"

namespace lumivant {
namespace {

TEST(PrinterErrorTest, CauseIsToldOnlyWhenItAddsToTheCodesOwnText) {
  const struct {
    int code;
    // With kPermissionDenied, "Permission denied" is dropped as a repeat, while "Read-only file
    // system" is kept.
    const char* cause;
    const char* reason;
  } cases[] = {
      {kPermissionDenied, "Permission denied", "printer /dev/lp0: Permission denied"},
      {kPermissionDenied, "Read-only file system",
       "printer /dev/lp0: Permission denied (Read-only file system)"},
      {kPermissionDenied, "held by another program",
       "printer /dev/lp0: Permission denied (held by another program)"},
      {kDeviceUnavailable, "No such file or directory",
       "printer /dev/lp0: Device unavailable (No such file or directory)"},
      {kDeviceTimeout, "", "printer /dev/lp0: Device timeout"},
      // Only the whole cause is the code's text again; a cause that merely contains it is kept.
      {kDeviceFault, "Device fault of the port",
       "printer /dev/lp0: Device fault (Device fault of the port)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    // Every expected reason begins with this device name, so changing it means changing all rows.
    const Error error = PrinterError(c.code, "printer /dev/lp0", c.cause);
    EXPECT_EQ(error.code(), c.code);
    EXPECT_EQ(error.Reason(), c.reason);
  }
}

}  // namespace
}  // namespace lumivant
