// The depth-of-field chart, the main menu around it, the notice screen and the printer's error
// recovery, end to end: build/lumivant in a pseudo-terminal, read back by libvterm, with the
// printer as a spool file, a device or a path that cannot be printed to.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/device_node.h"
#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"
#include "e2e/spool_file.h"
#include "support/worked_chart.h"

namespace lumivant::e2e {
namespace {

const std::string kProgram = LUMIVANT_BINARY;
const std::string kMessage = "Printer error-correct and press any key";

// A text that begins at `column` (counted from 1) of its row.
std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// All 25 rows of the screen: `rows` from the top, the rest empty.
std::vector<std::string> Screen(std::vector<std::string> rows) {
  rows.resize(25);
  return rows;
}

std::vector<std::string> MenuScreen() {
  return Screen({"", "", "", "", "", "", "", "", "", At(29, "Main Menu"), "",
                 At(29, "(D)epth of field charting"), At(29, "(R)equired f/stop & focus point"),
                 At(29, "(G)uide # calculations"), At(29, "(C)hart of flash guide numbers"),
                 At(29, "(Q)uit"), "", At(29, "Select:")});
}

// A prompt alone on a cleared screen, at row 10, column 16 (the trailing blank is not seen).
std::vector<std::string> PromptScreen(const std::string& prompt) {
  return Screen({"", "", "", "", "", "", "", "", "", At(16, prompt.substr(0, prompt.size() - 1))});
}

std::string LensLine(const std::string& focal_length) {
  return At(29, "  LENS = " + focal_length + " MILLIMETERS");
}
const std::string kLensLine = LensLine("50");
const std::string kHeads =
    " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.";
const std::string kRule(80, '-');

// Lens line, heads, rule, the rows, and the sub-menu under them, as they follow one another.
std::vector<std::string> ChartLines(const std::vector<std::string>& rows,
                                    const std::string& lens_line = kLensLine) {
  std::vector<std::string> lines = {lens_line, kHeads, kRule};
  lines.insert(lines.end(), rows.begin(), rows.end());
  const std::vector<std::string> sub_menu = {"",
                                             "",
                                             At(15, "(E)nter another focused distance"),
                                             At(15, "(C)onvert above chart to feet"),
                                             At(15, "(P)rint out above chart"),
                                             At(15, "(R)eturn to main menu"),
                                             "",
                                             At(15, "Select:")};
  lines.insert(lines.end(), sub_menu.begin(), sub_menu.end());
  return lines;
}

// What the printer receives for a chart: an empty line, then every line of the chart with its
// carriage return and line feed. The pair after the rule is the printer's own break after its
// 80th character; nothing follows the last row.
std::string Printout(const std::vector<std::string>& rows) {
  std::string bytes = "\r\n" + kLensLine + "\r\n" + kHeads + "\r\n" + kRule + "\r\n";
  for (const std::string& row : rows) bytes += row + "\r\n";
  return bytes;
}

using testing::kWorkedRowsFeet;
using testing::kWorkedRowsInches;
const std::string kWorkedChart = "d50\r1.8\r22\r120\r";

class ChartTest : public ::testing::Test {
 protected:
  // Runs the program up to its main menu, keeping the notice screen as first shown.
  // With no printer path, a spool file of the session's own.
  void Start(const std::string& printer_path = "") {
    SessionOptions options;
    options.printer_path = printer_path;
    session_ = std::make_unique<PtySession>(kProgram, WithoutTitle(options));
    ASSERT_TRUE(session_->WaitForText("press any key"));
    ASSERT_TRUE(session_->ScreenContains("LUMIVANT Ver. 1.0"));
    notice_ = session_->Rows();
    session_->Type(" ");
    ASSERT_TRUE(ScreenBecomes(MenuScreen()));
  }

  // Waits for the screen to read `expected` and stay so; on a mismatch the failure shows both.
  bool ScreenBecomes(const std::vector<std::string>& expected,
                     milliseconds deadline = milliseconds(3000)) {
    session_->WaitUntil([&] { return session_->Rows() == expected; }, deadline);
    session_->WaitUntilStill(milliseconds(40), milliseconds(2000));
    EXPECT_EQ(session_->Rows(), expected);
    return session_->Rows() == expected;
  }

  void ExpectCursor(int row, int column, bool visible) {
    const CursorState cursor = session_->Cursor();
    EXPECT_EQ(cursor.row, row);
    EXPECT_EQ(cursor.column, column);
    EXPECT_EQ(cursor.visible, visible);
  }

  // Waits for the spool file to hold at least `expected`'s length, then for the program to be
  // still, so that anything sent after it would be there too.
  std::string Printed(const SpoolFile& printer, const std::string& expected) {
    session_->WaitUntil([&] { return printer.Contents().size() >= expected.size(); },
                        milliseconds(3000));
    session_->WaitUntilStill(milliseconds(100), milliseconds(2000));
    return printer.Contents();
  }

  PtySession& session() { return *session_; }
  const std::vector<std::string>& notice() const { return notice_; }

 private:
  std::unique_ptr<PtySession> session_;
  std::vector<std::string> notice_;
};

TEST_F(ChartTest, NoticeScreenLinesStartAtTheirColumns) {
  Start();
  const std::vector<std::string>& rows = notice();
  EXPECT_EQ(rows[1], At(25, "LUMIVANT Ver. 1.0"));
  EXPECT_EQ(rows[17], At(34, "press any key"));
  // With an address configured the address block names it; without one (the default) its
  // three lines say where reports go. Either way they stand at the same columns.
  if (std::string(LUMIVANT_CONTACT_ADDRESS).empty()) {
    EXPECT_EQ(rows[13], At(33, "Report problems to"));
    EXPECT_EQ(rows[14], At(34, "the source of this copy,"));
    EXPECT_EQ(rows[15], At(26, "giving the version shown above."));
  }
  for (int empty : {0, 2, 5, 12, 16, 18, 19, 20, 21, 22, 23, 24}) {
    EXPECT_EQ(rows[static_cast<std::size_t>(empty)], "") << "row " << empty + 1;
  }
  // Rights, author, distribution notice and address: their texts are the program's own, their
  // start columns are fixed.
  struct Start {
    int row;
    std::size_t column;
  };
  const Start starts[] = {{4, 34}, {5, 33}, {7, 6},   {8, 1},   {9, 1},  {10, 1},
                          {11, 1}, {12, 1}, {14, 33}, {15, 34}, {16, 26}};
  for (const auto& start : starts) {
    SCOPED_TRACE("row " + std::to_string(start.row));
    const std::string& row = rows[static_cast<std::size_t>(start.row - 1)];
    EXPECT_EQ(row.find_first_not_of(' '), start.column - 1) << row;
  }
}

TEST_F(ChartTest, FourPromptsEachOnAClearedScreenThenTheChart) {
  Start();
  session().Type("d");
  const struct {
    std::string prompt;
    std::string entry;
  } prompts[] = {{"Enter Focal Length of Lens in Milimeters: ", "50"},
                 {"Enter Maximum (widest) Aperture of Lens: ", "1.8"},
                 {"Enter Minimum (smallest) Aperture of Lens: ", "22"},
                 {"Enter Focused Distance In Inches: ", "120"}};
  for (const auto& step : prompts) {
    SCOPED_TRACE(step.prompt);
    ASSERT_TRUE(ScreenBecomes(PromptScreen(step.prompt)));
    ExpectCursor(9, 15 + static_cast<int>(step.prompt.size()), true);
    session().Type(step.entry + "\r");
  }
  ASSERT_TRUE(ScreenBecomes(Screen(ChartLines(kWorkedRowsInches))));
  ExpectCursor(19, 22, false);
}

struct DrawnChart {
  const char* name;
  std::string keys;  // from the main menu
  std::vector<std::string> screen;
  int cursor_row;
};

TEST_F(ChartTest, ChartsAsDrawn) {
  std::vector<std::string> scrolled = ChartLines({
      " 120 inches    1             115.89        124.4123      3383.609 inches",
      " 120 inches    1.414214      114.2688      126.3364      2392.573 inches",
      " 120 inches    2             112.0521      129.1615      1691.804 inches",
      " 120 inches    2.828427      109.0601      133.3793      1196.286 inches",
      " 120 inches    4             105.0917      139.8374      845.9022 inches",
      " 120 inches    5.656854      99.94829      150.1165      598.1431 inches",
      " 120 inches    8             93.47827      167.5324      422.9511 inches",
      " 120 inches    11.31371      85.63833      200.4148      299.0716 inches",
      " 120 inches    16            76.55788      277.4191      211.4755 inches",
      " 120 inches    22.62742      66.57481      607.5441      149.5358 inches",
      " 120 inches    32            56.20917      INFINITY      105.7378 inches",
      " 120 inches    45.25483      46.06584      INFINITY      74.76789 inches",
      " 120 inches    64            36.69987      INFINITY      52.86889 inches",
      " 120 inches    90.50967      28.50401      INFINITY      37.38395 inches",
  });
  // Fourteen rows and the sub-menu are 25 lines: the lens line has scrolled off the top, and
  // row 25 stays empty.
  scrolled.erase(scrolled.begin());
  // The full rule leaves the cursor at the end of row 3, so with no rows the first of the two
  // empty lines only ends it: one empty row stands above the options.
  std::vector<std::string> no_rows = ChartLines({});
  no_rows.erase(no_rows.begin() + 3);

  const std::vector<DrawnChart> charts = {
      {"worked chart in inches", kWorkedChart, Screen(ChartLines(kWorkedRowsInches)), 19},
      {"the same in feet", kWorkedChart + "c", Screen(ChartLines(kWorkedRowsFeet)), 19},
      {"far limits beyond the hyperfocal distance", "d50\r2.8\r16\r240\r",
       Screen(ChartLines({
           " 240 inches    2.8           200.2328      299.4776      1208.432 inches",
           " 240 inches    4             186.9565      335.0648      845.9022 inches",
           " 240 inches    5.656854      171.2767      400.8295      598.1431 inches",
           " 240 inches    8             153.1158      554.8383      422.9511 inches",
           " 240 inches    11.31371      133.1496      1215.088      299.0716 inches",
           " 240 inches    16            112.4183      INFINITY      211.4755 inches",
       })),
       16},
      {"f/1 to f/90 scrolls once", "d50\r1\r90\r120\r", Screen(scrolled), 23},
      {"widest not below smallest + 1: no rows", "d50\r22\r16\r120\r", Screen(no_rows), 9},
      // A far limit of 14 characters ends in column 56; the move to the next zone starts a new
      // line, on which the hyperfocal distance stands.
      {"far limit filling its zone", "d23.6435\r16\r16\r100\r",
       Screen(ChartLines(
           {" 100 inches    16            50.00011      2.288207E+07", " 100.0004 inches"},
           LensLine("23.6435"))),
       12},
  };
  for (const DrawnChart& chart : charts) {
    SCOPED_TRACE(chart.name);
    Start();
    session().Type(chart.keys);
    ASSERT_TRUE(ScreenBecomes(chart.screen));
    ExpectCursor(chart.cursor_row, 22, false);
  }
}

TEST_F(ChartTest, ThirteenRowsFillTheScreenWithoutScrolling) {
  Start();
  session().Type("d50\r1\r64\r120\r");
  ASSERT_TRUE(session().WaitUntil([&] { return session().Row(23) == At(15, "Select:"); }));
  EXPECT_EQ(session().Row(0), kLensLine);
  EXPECT_EQ(session().Row(15),
            " 120 inches    64            36.69987      INFINITY      52.86889 inches");
  EXPECT_EQ(session().Row(24), "");
}

TEST_F(ChartTest, OtherKeysAtTheSubMenuChangeNothing) {
  Start();
  session().Type(kWorkedChart);
  const std::vector<std::string> chart = Screen(ChartLines(kWorkedRowsInches));
  ASSERT_TRUE(ScreenBecomes(chart));
  // Ctrl+C is an ordinary key here, not a way out of the program.
  session().Type("xq\r7 \x03");
  session().PressKey(VTERM_KEY_ESCAPE);
  session().PressKey(VTERM_KEY_UP);
  session().PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  session().WaitUntilStill(milliseconds(300));
  EXPECT_EQ(session().Rows(), chart);
  ExpectCursor(19, 22, false);
  EXPECT_EQ(session().bells(), 0);
}

TEST_F(ChartTest, AnotherDistanceIsAskedForAndDrawnInInches) {
  Start();
  session().Type(kWorkedChart + "C");
  ASSERT_TRUE(ScreenBecomes(Screen(ChartLines(kWorkedRowsFeet))));

  session().Type("e");
  ASSERT_TRUE(ScreenBecomes(PromptScreen("Enter Focused Distance In Inches: ")));
  ExpectCursor(9, 49, true);
  session().Type("240\r");
  ASSERT_TRUE(ScreenBecomes(Screen(ChartLines({
      " 240 inches    1.8           212.8274      275.1266      1879.783 inches",
      " 240 inches    2             210.1833      279.6748      1691.804 inches",
      " 240 inches    2.828427      199.8966      300.233       1196.286 inches",
      " 240 inches    4             186.9565      335.0648      845.9022 inches",
      " 240 inches    5.656854      171.2767      400.8295      598.1431 inches",
      " 240 inches    8             153.1158      554.8383      422.9511 inches",
      " 240 inches    11.31371      133.1496      1215.088      299.0716 inches",
      " 240 inches    16            112.4183      INFINITY      211.4755 inches",
      " 240 inches    22.62742      92.13168      INFINITY      149.5358 inches",
  }))));

  // R goes back to the menu; the next visit asks for everything again.
  session().Type("r");
  ASSERT_TRUE(ScreenBecomes(MenuScreen()));
  session().Type("d");
  ASSERT_TRUE(ScreenBecomes(PromptScreen("Enter Focal Length of Lens in Milimeters: ")));
}

TEST_F(ChartTest, PrintoutsAreTheChartAsShownAndNothingElse) {
  SpoolFile printer;
  Start(printer.path);
  session().Type(kWorkedChart);
  const std::vector<std::string> inches = Screen(ChartLines(kWorkedRowsInches));
  ASSERT_TRUE(ScreenBecomes(inches));

  session().Type("p");
  std::string expected = Printout(kWorkedRowsInches);
  EXPECT_EQ(Printed(printer, expected), expected);
  EXPECT_TRUE(ScreenBecomes(inches));
  ExpectCursor(19, 22, false);

  // Redrawing in feet prints nothing; P then prints the feet chart behind the first printout,
  // the printer having stayed open.
  session().Type("c");
  ASSERT_TRUE(ScreenBecomes(Screen(ChartLines(kWorkedRowsFeet))));
  EXPECT_EQ(printer.Contents(), expected);
  session().Type("p");
  expected += Printout(kWorkedRowsFeet);
  EXPECT_EQ(Printed(printer, expected), expected);

  // So does a new distance.
  session().Type("e130\r");
  ASSERT_TRUE(session().WaitForText(" 130 inches"));
  session().WaitUntilStill(milliseconds(100));
  EXPECT_EQ(printer.Contents(), expected);
}

TEST_F(ChartTest, ArithmeticFaultShowsTheNoticeAgainThenTheMenu) {
  Start();
  // Widest aperture 0 divides by zero in the first row; every time, not just once. Any key
  // leaves the notice, extended keys included.
  const std::pair<const char*, std::function<void()>> answers[] = {
      {"a letter", [&] { session().Type("x"); }},
      {"an arrow", [&] { session().PressKey(VTERM_KEY_UP); }},
      {"a function key", [&] { session().PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))); }},
  };
  for (const auto& [name, answer] : answers) {
    SCOPED_TRACE(name);
    session().Type("d50\r0\r22\r120\r");
    ASSERT_TRUE(ScreenBecomes(notice()));
    ExpectCursor(18, 0, false);
    answer();
    ASSERT_TRUE(ScreenBecomes(MenuScreen()));
  }
}

struct UnusablePrinter {
  const char* name;
  std::string path;
};

TEST_F(ChartTest, PrinterThatCannotBeWrittenAbandonsToTheNotice) {
  const TemporaryDirectory directory;  // where a printer is expected
  ASSERT_FALSE(directory.path.empty());
  SpoolFile locked;
  const int lock_holder = open(locked.path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(lock_holder, 0);
  ASSERT_EQ(flock(lock_holder, LOCK_EX | LOCK_NB), 0);

  const UnusablePrinter printers[] = {
      {"missing path", "/nonexistent/x"},
      {"a directory", directory.path},
      {"a file locked by another process", locked.path},
  };
  for (const UnusablePrinter& printer : printers) {
    SCOPED_TRACE(printer.name);
    Start(printer.path);
    session().Type(kWorkedChart);
    ASSERT_TRUE(ScreenBecomes(Screen(ChartLines(kWorkedRowsInches))));
    session().Type("p");
    // A lock held elsewhere is waited for a few seconds first.
    ASSERT_TRUE(ScreenBecomes(notice(), milliseconds(8000)));
    session().Type(" ");
    ASSERT_TRUE(ScreenBecomes(MenuScreen()));
  }
  EXPECT_EQ(locked.Contents(), "");

  // Once the other process lets go, the same run prints.
  flock(lock_holder, LOCK_UN);
  close(lock_holder);
  session().Type(kWorkedChart + "p");
  const std::string expected = Printout(kWorkedRowsInches);
  EXPECT_EQ(Printed(locked, expected), expected);
}

TEST_F(ChartTest, SpoolFileAtTheFileSizeLimitAbandonsToTheNotice) {
  SpoolFile printer;
  {
    const FileSizeLimit limit(300);
    Start(printer.path);
  }
  session().Type(kWorkedChart + "p");
  ASSERT_TRUE(ScreenBecomes(notice()));
  EXPECT_EQ(printer.Contents(), Printout(kWorkedRowsInches).substr(0, 300));
  session().Type(" ");
  ASSERT_TRUE(ScreenBecomes(MenuScreen()));
}

TEST_F(ChartTest, OutOfPaperAsksAgainAfterEveryKey) {
  // Writing to /dev/full fails as a printer out of paper does, and nothing ever fixes it.
  const DeviceNode full("/dev/full");
  if (!full.unavailable().empty()) GTEST_SKIP() << full.unavailable();
  Start(full.path());
  session().Type(kWorkedChart);
  ASSERT_TRUE(ScreenBecomes(Screen(ChartLines(kWorkedRowsInches))));

  // The empty line sent on P fails right after the screen was cleared: the message stands
  // where the cursor was, at the top.
  session().Type("p");
  ASSERT_TRUE(ScreenBecomes(Screen({kMessage})));
  ExpectCursor(1, 0, false);
  session().Type(" ");
  ASSERT_TRUE(ScreenBecomes(Screen({kMessage, kMessage})));
  ExpectCursor(2, 0, false);

  // Every key answers, control and extended keys included (Ctrl+C aside: it ends the program),
  // and keys typed ahead answer at once: 32 messages in all scroll the window, leaving the
  // cursor on an empty row 24.
  session().Type("\x04");
  session().PressKey(VTERM_KEY_UP);
  session().PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)));
  session().Type(std::string(27, 'x'));
  ASSERT_TRUE(ScreenBecomes(Screen(std::vector<std::string>(23, kMessage))));
  ExpectCursor(23, 0, false);

  // Closing the terminal ends it too.
  session().HangUp();
  EXPECT_TRUE(session().WaitForExit().has_value());
}

}  // namespace
}  // namespace lumivant::e2e
