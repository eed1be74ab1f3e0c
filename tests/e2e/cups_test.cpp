// Printing to a print queue end to end: build/lumivant in a pseudo-terminal with its printer path
// naming a queue of a private scheduler started by the test.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/private_scheduler.h"
#include "e2e/pty_session.h"
#include "support/worked_chart.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;
const std::string kWorkedChart = "d50\r1.8\r22\r120\r";

// What a spool file holds after P on the worked chart: an empty line, then the chart.
std::string WorkedPrintout() {
  std::string bytes = "\r\n";
  for (const auto* lines : {&testing::kWorkedHeading, &testing::kWorkedRowsInches}) {
    for (const std::string& line : *lines) bytes += line + "\r\n";
  }
  // The 80th dash of the rule ends its printer line; there is no second line end.
  return bytes;
}

class CupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scheduler_.unavailable().empty()) GTEST_SKIP() << scheduler_.unavailable();
    ASSERT_TRUE(scheduler_.AddQueue("Chart"));
  }

  // The program at its main menu, printing to `printer_path`.
  void Start(const std::string& printer_path) {
    SessionOptions options;
    options.arguments = {"--no-title"};
    options.printer_path = printer_path;
    options.environment = {scheduler_.ClientEnvironment()};
    session_ = std::make_unique<PtySession>(kProgram, options);
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->Type(" ");
    ASSERT_TRUE(session_->WaitForText("Main Menu"));
  }

  // Waits until `queue` has `count` documents.
  std::vector<std::string> Documents(const std::string& queue, std::size_t count) {
    session_->WaitUntil([&] { return scheduler_.Documents(queue).size() >= count; },
                        std::chrono::milliseconds(5000));
    return scheduler_.Documents(queue);
  }

  PtySession& session() { return *session_; }
  PrivateScheduler scheduler_;

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(CupsTest, EachPrintoutIsOneJobWithTheBytesOfASpoolFile) {
  Start("cups:Chart");
  session().Type(kWorkedChart);
  ASSERT_TRUE(session().WaitForText("Select:"));
  session().Type("p");
  // The job is complete once the program waits at the chart's menu again.
  std::vector<std::string> documents = Documents("Chart", 1);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0], WorkedPrintout());

  session().Type("p");
  documents = Documents("Chart", 2);
  ASSERT_EQ(documents.size(), 2u);
  EXPECT_EQ(documents[1], WorkedPrintout());
}

TEST_F(CupsTest, RawQueueGetsTheSameBytes) {
  Start("cups:Chart?raw");
  session().Type(kWorkedChart);
  ASSERT_TRUE(session().WaitForText("Select:"));
  session().Type("p");
  const std::vector<std::string> documents = Documents("Chart", 1);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0], WorkedPrintout());
}

// "cups:" with no name prints to the scheduler's default destination.
TEST_F(CupsTest, AnEmptyQueueNameIsTheDefaultDestination) {
  ASSERT_TRUE(scheduler_.AddQueue("Office"));
  ASSERT_TRUE(scheduler_.Client("lpadmin -d Office >/dev/null 2>&1"));
  Start("cups:");
  session().Type(kWorkedChart);
  ASSERT_TRUE(session().WaitForText("Select:"));
  session().Type("p");
  const std::vector<std::string> documents = Documents("Office", 1);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0], WorkedPrintout());
  EXPECT_TRUE(scheduler_.Documents("Chart").empty());
}

TEST(CupsFailureTest, QueuesThatCannotPrintAbandonToTheNoticeScreen) {
  struct Case {
    const char* name;
    std::string printer_path;
    std::function<void(PrivateScheduler&)> before_print;
    std::chrono::milliseconds at_most;
  };
  const std::vector<Case> cases = {
      {"no such queue", "cups:Missing", [](PrivateScheduler&) {}, std::chrono::milliseconds(3000)},
      {"queues, but no default destination", "cups:", [](PrivateScheduler&) {},
       std::chrono::milliseconds(3000)},
      {"queue not accepting jobs", "cups:Chart",
       [](PrivateScheduler& scheduler) { scheduler.Client("cupsreject Chart"); },
       std::chrono::milliseconds(3000)},
      {"scheduler stopped", "cups:Chart", [](PrivateScheduler& scheduler) { scheduler.Stop(); },
       std::chrono::milliseconds(3000)},
      // A scheduler that does not answer costs the request timeout, not minutes.
      {"scheduler frozen", "cups:Chart", [](PrivateScheduler& scheduler) { scheduler.Freeze(); },
       std::chrono::milliseconds(10000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrivateScheduler scheduler;
    if (!scheduler.unavailable().empty()) GTEST_SKIP() << scheduler.unavailable();
    ASSERT_TRUE(scheduler.AddQueue("Chart"));
    SessionOptions options;
    options.arguments = {"--no-title"};
    options.printer_path = c.printer_path;
    options.environment = {scheduler.ClientEnvironment()};
    PtySession session(kProgram, options);
    ASSERT_TRUE(session.WaitForText("press any key"));
    session.Type(" " + kWorkedChart);
    ASSERT_TRUE(session.WaitForText("Select:"));
    c.before_print(scheduler);
    const auto pressed = std::chrono::steady_clock::now();
    session.Type("p");
    ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0", c.at_most + std::chrono::seconds(2)));
    EXPECT_LE(std::chrono::steady_clock::now() - pressed, c.at_most);
    EXPECT_TRUE(scheduler.Documents("Chart").empty());
  }
}

}  // namespace
}  // namespace lumivant::e2e
