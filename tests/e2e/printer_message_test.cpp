// The printer message end to end with a printer that never recovers (/dev/full fails every
// write as a printer without paper does): Ctrl+C is the way out, as at a prompt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/device_node.h"
#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;
const std::string kMessage = "Printer error-correct and press any key";

std::string Picture(const std::vector<std::string>& rows) {
  std::string picture;
  for (const std::string& row : rows) picture += "|" + row + "\n";
  return picture;
}

TEST(PrinterMessageTest, CtrlCAtTheMessageBreaksOutWithStatusZero) {
  const DeviceNode full("/dev/full");
  if (!full.unavailable().empty()) GTEST_SKIP() << full.unavailable();
  SessionOptions options;
  options.arguments = {"--no-title"};
  options.printer_path = full.path();
  PtySession session(kProgram, options);
  ASSERT_TRUE(session.WaitForText("press any key"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.Type("d50\r1.8\r22\r120\r");
  ASSERT_TRUE(session.WaitForText("(P)rint out above chart"));

  // Other keys retry, and the message comes again.
  session.Type("p");
  ASSERT_TRUE(session.WaitForText(kMessage));
  session.Type("x");
  session.PressKey(VTERM_KEY_UP);
  std::vector<std::string> rows(25);
  rows[0] = rows[1] = rows[2] = kMessage;
  ASSERT_TRUE(session.WaitUntil([&] { return session.Rows() == rows; })) << Picture(session.Rows());

  // The y is typed ahead of the pause and thrown away with it.
  session.Type("\x03y");
  rows[3] = "*Break*";
  rows[4] = "Hit any key to return to system";
  EXPECT_TRUE(session.WaitUntil([&] { return session.Rows() == rows; })) << Picture(session.Rows());
  EXPECT_FALSE(session.WaitForExit(milliseconds(1000)).has_value());

  session.Type(" ");
  ASSERT_NO_FATAL_FAILURE(ExpectEndedCleanly(session));
}

}  // namespace
}  // namespace lumivant::e2e
