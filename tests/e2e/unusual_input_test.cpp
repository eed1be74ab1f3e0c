// Input a terminal sends that is no key of the program's: bytes that are no UTF-8 character
// (a terminal set to Latin-1 sends é as the one byte 0xE9) and mouse reports (mouse reporting
// left on by an earlier program). Each is dealt with where it arrives; the keys after it work.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;
const std::string kFocalPrompt = "Enter Focal Length of Lens in Milimeters: ";

std::string Picture(const std::vector<std::string>& rows) {
  std::string picture;
  for (const std::string& row : rows) picture += "|" + row + "\n";
  return picture;
}

class UnusualInputTest : public ::testing::Test {
 protected:
  void StartAtMenu() {
    SessionOptions options;
    options.arguments = {"--no-title"};
    session_ = std::make_unique<PtySession>(kProgram, options);
    ASSERT_TRUE(session_->WaitForText("press any key"));
    session_->Type(" ");
    ASSERT_TRUE(session_->WaitForText("Select:"));
  }
  // Waits for the focal-length prompt's row to show `entry` and the number of beeps to reach
  // `bells`.
  bool WaitForEntry(const std::string& entry, int bells) {
    const std::string row = std::string(15, ' ') + kFocalPrompt + entry;
    return session_->WaitUntil([&] {
      return session_->Row(9) == row.substr(0, row.find_last_not_of(' ') + 1) &&
             session_->bells() == bells;
    });
  }
  // The rest of the chart's prompts; the focal length read shows on its lens line.
  void FinishChart(const std::string& lens_number) {
    session_->Type("\r1.8\r22\r120\r");
    ASSERT_TRUE(session_->WaitForText("(R)eturn to main menu"));
    EXPECT_EQ(session_->Row(0), std::string(28, ' ') + "  LENS =" + lens_number + " MILLIMETERS");
  }
  PtySession& session() { return *session_; }

 private:
  std::unique_ptr<PtySession> session_;
};

TEST_F(UnusualInputTest, ByteThatIsNoCharacterIsRefusedWithABeepAndTheKeysAfterItWork) {
  ASSERT_NO_FATAL_FAILURE(StartAtMenu());
  // At the menu too, as a character outside the set is; the menu's key after it is taken.
  session().SendBytes("\xe9");
  session().Type("d");
  ASSERT_TRUE(WaitForEntry("", 1)) << Picture(session().Rows());

  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a Latin-1 e acute", "\xe9"},
      {"a continuation byte alone", "\x80"},
      {"a byte UTF-8 never uses", "\xff"},
      {"the first byte of a character alone", "\xc3"},
  };
  int bells = 1;
  std::string entry;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    session().SendBytes(c.bytes);
    session().Type("1");
    entry += "1";
    EXPECT_TRUE(WaitForEntry(entry, ++bells)) << Picture(session().Rows());
  }
  // The next arrow key is an arrow key, and the entry goes on.
  session().SendBytes("\xe9");
  session().PressKey(VTERM_KEY_LEFT);
  session().Type("5");
  EXPECT_TRUE(WaitForEntry("1115", ++bells)) << Picture(session().Rows());
  EXPECT_FALSE(session().WaitForExit(milliseconds(0)).has_value());
  ASSERT_NO_FATAL_FAILURE(FinishChart(" 1115"));
}

TEST_F(UnusualInputTest, MouseReportIsOneKeyThatTypesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAtMenu());
  const std::string click = "\x1b[<0;12;5M";
  const std::string release = "\x1b[<0;12;5m";
  // At the menu the report is ignored like any extended key.
  session().SendBytes(click + release);
  session().Type("d");
  ASSERT_TRUE(WaitForEntry("", 0)) << Picture(session().Rows());

  // At a prompt, a key without a function there: refused, the entry unchanged.
  session().Type("12");
  session().SendBytes(click);
  session().SendBytes(release);
  session().SendBytes("\x1b[M !!");  // the oldest report form
  session().Type("0");
  EXPECT_TRUE(WaitForEntry("120", 3)) << Picture(session().Rows());
  ASSERT_NO_FATAL_FAILURE(FinishChart(" 120"));
}

}  // namespace
}  // namespace lumivant::e2e
