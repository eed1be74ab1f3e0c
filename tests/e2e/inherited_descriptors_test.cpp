// What a program the harness runs inherits: its own terminal or pipes on standard input, output
// and error, and nothing of the terminals of other sessions the test holds open. A program
// holding another session's terminal would keep that terminal open after its own program ended.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;

// A shell that names what each of its descriptors is, one a line (the one it read the list
// through is gone by then, and named by nothing).
const std::string kListDescriptors = "for d in /proc/$$/fd/*; do readlink \"$d\"; done; exit 0";

class InheritedDescriptorsTest : public ::testing::Test {
 protected:
  // Another session, with its terminal open in the test, while the shell runs.
  void SetUp() override {
    other_ = std::make_unique<PtySession>(kProgram, WithoutTitle());
    ASSERT_TRUE(other_->WaitForText("press any key"));
  }
  std::unique_ptr<PtySession> other_;
};

TEST_F(InheritedDescriptorsTest, AProgramInATerminalHasOnlyItsOwnTerminal) {
  SessionOptions options;
  options.arguments = {"-c", kListDescriptors};
  PtySession session("/bin/sh", options);
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  const std::string& listed = session.output();
  EXPECT_NE(listed.find("/dev/pts/"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("/dev/ptmx"), std::string::npos) << listed;
}

TEST_F(InheritedDescriptorsTest, AProgramWithoutATerminalHasNone) {
  const CapturedRun run = RunWithoutTerminal("/bin/sh", {"-c", kListDescriptors});
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
  EXPECT_NE(run.standard_output.find("pipe:"), std::string::npos) << run.standard_output;
  EXPECT_EQ(run.standard_output.find("/dev/ptmx"), std::string::npos) << run.standard_output;
  EXPECT_EQ(run.standard_output.find("/dev/pts/"), std::string::npos) << run.standard_output;
}

}  // namespace
}  // namespace lumivant::e2e
