// The required f-number and focus point (menu key R) end to end: build/lumivant in a
// pseudo-terminal read back by libvterm, with a spool file as its printer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/spool_file.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;

std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// All 25 rows: `rows` placed from row 10 down, the rest empty.
std::vector<std::string> FromRow10(const std::vector<std::string>& rows) {
  std::vector<std::string> screen(25);
  for (std::size_t i = 0; i < rows.size(); ++i) screen[9 + i] = rows[i];
  return screen;
}

const std::vector<std::string> kWorkedLines = {
    "For a desired near depth of field limit of 60 inches",
    "and a desired far depth of field limit of 120 inches",
    "with your 50 millimeter lens, you must focus on a point",
    "that is 80 inches away and you must use as your aperture",
    "setting f/ 14.09837",
};

const std::vector<std::string> kWorkedScreen = FromRow10({
    At(15, kWorkedLines[0]),
    At(15, kWorkedLines[1]),
    At(15, kWorkedLines[2]),
    At(15, kWorkedLines[3]),
    At(15, kWorkedLines[4]),
    "",
    At(20, "(P)rint out above results"),
    At(20, "(S)tart procedure over again"),
    At(20, "(R)eturn to main menu"),
    "",
    At(20, "Select:"),
});

class RequiredApertureTest : public ::testing::Test {
 protected:
  // Runs the program to its main menu.
  void Start() {
    SessionOptions options;
    options.arguments = {"--no-title"};
    options.printer_path = printer_.path;
    session_ = std::make_unique<PtySession>(kProgram, options);
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->Type(" ");
    ASSERT_TRUE(session_->WaitForText("Select:"));
  }

  // Waits for the screen to read `expected` and stay so; on a mismatch the failure shows both.
  bool ScreenBecomes(const std::vector<std::string>& expected) {
    session_->WaitUntil([&] { return session_->Rows() == expected; }, milliseconds(3000));
    session_->WaitUntilStill(milliseconds(40), milliseconds(2000));
    EXPECT_EQ(session_->Rows(), expected);
    return session_->Rows() == expected;
  }

  PtySession& session() { return *session_; }
  SpoolFile printer_;

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(RequiredApertureTest, PromptsResultPrintoutAndStartingOver) {
  Start();
  session().Type("r");
  const struct {
    std::string prompt;
    std::string entry;
  } prompts[] = {{"Enter focal length of lens in millimeters:", "50"},
                 {"Enter desired near depth of field limit in inches:", "60"},
                 {"Enter desired far depth of field limit in inches:", "120"}};
  for (const auto& step : prompts) {
    SCOPED_TRACE(step.prompt);
    ASSERT_TRUE(ScreenBecomes(FromRow10({At(10, step.prompt)})));
    EXPECT_EQ(session().Cursor().column, 9 + static_cast<int>(step.prompt.size()) + 1);
    session().Type(step.entry + "\r");
  }
  ASSERT_TRUE(ScreenBecomes(kWorkedScreen));
  EXPECT_EQ(session().Cursor().row, 19);
  EXPECT_EQ(session().Cursor().column, 26);
  EXPECT_FALSE(session().Cursor().visible);

  // The copy starts each line at column 1 after an empty line; the results are shown again.
  session().Type("p");
  // The last line ends with the blank written after its number.
  std::string expected = "\r\n";
  for (const std::string& line : kWorkedLines) expected += line + "\r\n";
  expected.insert(expected.size() - 2, " ");
  session().WaitUntil([&] { return printer_.Contents().size() >= expected.size(); });
  ASSERT_TRUE(ScreenBecomes(kWorkedScreen));
  EXPECT_EQ(printer_.Contents(), expected);

  session().Type("s");
  ASSERT_TRUE(ScreenBecomes(FromRow10({At(10, prompts[0].prompt)})));
  session().Type("50\r120\r240\r");
  ASSERT_TRUE(session().WaitForText("setting f/ 7.049185"));
  EXPECT_EQ(session().Row(12), At(15, "that is 160 inches away and you must use as your aperture"));

  session().Type("r");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
}

TEST_F(RequiredApertureTest, LimitsThatCannotBeWorkedLeadToTheNoticeScreen) {
  Start();
  // Nothing typed at all three prompts: the limits add up to 0.
  session().Type("r\r\r\r");
  ASSERT_TRUE(session().WaitForText("press any key"));
  EXPECT_TRUE(session().ScreenContains("LUMIVANT Ver. 1.0"));
  session().Type(" ");
  ASSERT_TRUE(session().WaitForText("Main Menu"));
  session().Type("q");
  const auto status = session().WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace lumivant::e2e
