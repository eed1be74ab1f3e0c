#include "required_aperture/required_aperture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/format_number.h"
#include "console/keyboard.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "required_aperture/required_aperture_focus.h"
#include "support/feature_session.h"

namespace lumivant {
namespace {

using testing::kPrinterMessage;
using testing::Rows;
using testing::TrimmedRows;

std::string At(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// One visit to the feature.
struct Session : testing::FeatureSession {
  Session() : FeatureSession(RequiredApertureFocus) {}
};

// The five result lines as they read from their first character, on screen and on paper.
Rows ResultLines(const std::string& near, const std::string& far, const std::string& focal,
                 const std::string& focus, const std::string& aperture) {
  return {"For a desired near depth of field limit of " + near + " inches",
          "and a desired far depth of field limit of " + far + " inches",
          "with your " + focal + " millimeter lens, you must focus on a point",
          "that is " + focus + " inches away and you must use as your aperture",
          "setting f/" + aperture + " "};
}

Rows ResultScreen(const Rows& lines) {
  Rows rows(25, "");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    rows[9 + i] = At(15, lines[i]);
    rows[9 + i].erase(rows[9 + i].find_last_not_of(' ') + 1);
  }
  rows[15] = At(20, "(P)rint out above results");
  rows[16] = At(20, "(S)tart procedure over again");
  rows[17] = At(20, "(R)eturn to main menu");
  rows[19] = At(20, "Select:");
  return rows;
}

const Rows kWorkedLines = ResultLines("60", "120", "50", "80", " 14.09837");
constexpr char kWorkedEntries[] = "50\r60\r120\r";

std::string PrinterCopy(const Rows& lines) {
  std::string text = "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

TEST(RequiredApertureTest, EachValueIsAskedOnAClearedScreenAtRow10Column10) {
  struct PromptCase {
    std::string typed;
    std::string prompt;
  };
  const PromptCase cases[] = {
      {"", "Enter focal length of lens in millimeters: "},
      {"50\r", "Enter desired near depth of field limit in inches: "},
      {"50\r60\r", "Enter desired far depth of field limit in inches: "},
      // S starts over with the focal length; nothing of the last values is offered.
      {std::string(kWorkedEntries) + "s", "Enter focal length of lens in millimeters: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Session session;
    Rows expected(25, "");
    expected[9] = At(10, c.prompt.substr(0, c.prompt.size() - 1));
    EXPECT_EQ(session.RunUntilWaiting(c.typed), expected);
    EXPECT_EQ(session.terminal.last_shown().row(), 10);
    EXPECT_EQ(session.terminal.last_shown().column(), 10 + static_cast<int>(c.prompt.size()));
  }
}

TEST(RequiredApertureTest, WorkedResultScreenWithTheCursorAfterSelect) {
  Session session;
  EXPECT_EQ(session.RunUntilWaiting(kWorkedEntries), ResultScreen(kWorkedLines));
  EXPECT_EQ(session.terminal.last_shown().row(), 20);
  EXPECT_EQ(session.terminal.last_shown().column(), 27);
  EXPECT_EQ(session.port.text(), "");
}

TEST(RequiredApertureTest, WorkedCases) {
  struct WorkedCase {
    float focal, near, far;
    const char* focus;     // as written, with its sign position
    const char* aperture;  // as written, with its sign position
  };
  const WorkedCase cases[] = {
      {50, 60, 120, " 80", " 14.09837"},         {50, 120, 240, " 160", " 7.049185"},
      {100, 100, 200, " 133.3333", " 16.91804"}, {35, 36, 96, " 52.36364", " 20.56012"},
      {28, 24, 1200, " 47.05882", " 38.68593"},  {50, 60, 60, " 60", " 0"},
      {50, 120, 60, " 80", "-14.09837"},
      // The f-number comes from the stored focus distance: the unrounded one gives 39.23024.
      {8, 6, 46, " 10.61539", " 39.23025"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.focal) + " " + std::to_string(c.near) + " " +
                 std::to_string(c.far));
    const RequiredApertureValues values = ComputeRequiredAperture(c.focal, c.near, c.far);
    EXPECT_EQ(FormatNumber(values.FocusDistance), c.focus);
    EXPECT_EQ(FormatNumber(values.RequiredAperture), c.aperture);
    EXPECT_EQ(FormatNumber(values.FocalLengthIn), FormatNumber(c.focal / 25.4f));

    // The same numbers, where the user reads them.
    Session session;
    const Rows screen = session.RunUntilWaiting(
        FormatNumber(c.focal) + "\r" + FormatNumber(c.near) + "\r" + FormatNumber(c.far) + "\r");
    EXPECT_EQ(screen[12], At(15, "that is" + std::string(c.focus) +
                                     " inches away and you must use as your aperture"));
    EXPECT_EQ(screen[13], At(15, "setting f/" + std::string(c.aperture)));
  }
}

// The chart's own near- and far-limit formulas, set to the computed focus distance and
// f-number, give back the limits asked for: the two features agree on the optics.
TEST(RequiredApertureTest, TheChartAtTheComputedSettingsHasTheDesiredLimits) {
  struct Limits {
    float focal, near, far;
  };
  const Limits cases[] = {{50, 60, 120}, {50, 120, 240}, {100, 100, 200},
                          {35, 36, 96},  {28, 24, 1200}, {200, 1000, 1200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.focal) + " " + std::to_string(c.near) + " " +
                 std::to_string(c.far));
    const RequiredApertureValues values = ComputeRequiredAperture(c.focal, c.near, c.far);
    const DepthOfFieldValues chart{c.focal, values.RequiredAperture, values.RequiredAperture,
                                   values.FocusDistance};
    const RowDistances row = ComputeRowDistances(chart, values.RequiredAperture);
    // Within a few units in the last place of a single: the stored focus distance and f-number
    // each round once, and the far limit magnifies that as the far limit grows.
    constexpr double kUnit = std::numeric_limits<float>::epsilon();
    EXPECT_NEAR(row.NearLimit, c.near, c.near * 2 * kUnit);
    EXPECT_NEAR(row.FarLimit, c.far, c.far * 8 * kUnit);
  }
}

TEST(RequiredApertureTest, InputsTheFormulasCannotTakeRaiseTheirErrors) {
  struct ErrorCase {
    const char* name;
    std::string entries;
    int code;
  };
  const ErrorCase cases[] = {
      {"all three empty", "\r\r\r", kDivisionByZero},
      {"near 0", "50\r0\r120\r", kOverflow},  // 0 / 0
      {"far 0", "50\r60\r0\r", kDivisionByZero},
      {"equal limits of opposite sign", "50\r60\r-60\r", kDivisionByZero},
      {"an f-number beyond the single range", "50\r1E-36\r100\r", kOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    session.terminal.Type(c.entries);
    try {
      RequiredApertureFocus(session.context);
      ADD_FAILURE() << "no error raised";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    EXPECT_EQ(session.terminal.keys_left(), 0u);
  }
}

TEST(RequiredApertureTest, SubMenuChoices) {
  struct ChoiceCase {
    const char* name;
    std::string keys;  // after the worked entries
    Rows screen;
    std::string printed;
  };
  const Rows other = ResultLines("120", "240", "50", "160", " 7.049185");
  const ChoiceCase cases[] = {
      {"other keys are ignored",
       "x\r\x1b"
       "9",
       ResultScreen(kWorkedLines), ""},
      {"P prints and shows the results again", "p", ResultScreen(kWorkedLines),
       PrinterCopy(kWorkedLines)},
      {"P twice prints twice", "pP", ResultScreen(kWorkedLines),
       PrinterCopy(kWorkedLines) + PrinterCopy(kWorkedLines)},
      {"S starts over with new values", "s50\r120\r240\r", ResultScreen(other), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    EXPECT_EQ(session.RunUntilWaiting(kWorkedEntries + c.keys), c.screen);
    EXPECT_EQ(session.port.text(), c.printed);
  }
}

TEST(RequiredApertureTest, RReturnsToTheMenu) {
  Session session;
  session.terminal.Type(std::string(kWorkedEntries) + "r");
  RequiredApertureFocus(session.context);
  EXPECT_EQ(session.terminal.keys_left(), 0u);
}

TEST(RequiredApertureTest, OutOfPaperInTheThirdPrintedLine) {
  // Ten characters of the far-limit line reach the paper before it runs out.
  const std::size_t failing_byte = PrinterCopy({kWorkedLines[0]}).size() + 10;

  // The message stands right after "Select:", where the cursor waited.
  Session waiting;
  waiting.port.FailAt(failing_byte, kOutOfPaper);
  Rows screen = ResultScreen(kWorkedLines);
  screen[19] += kPrinterMessage;
  EXPECT_EQ(waiting.RunUntilWaiting(std::string(kWorkedEntries) + "p"), screen);

  // After the key the whole line goes out again, laid out from where the paper stopped, and the
  // copy goes on with the next line; then the results are shown afresh.
  Session retried;
  retried.port.FailAt(failing_byte, kOutOfPaper);
  EXPECT_EQ(retried.RunUntilWaiting(std::string(kWorkedEntries) + "p "),
            ResultScreen(kWorkedLines));
  const std::string far_line = kWorkedLines[1];
  EXPECT_EQ(retried.port.text(), PrinterCopy({kWorkedLines[0]}) + far_line.substr(0, 10) +
                                     far_line + "\r\n" + kWorkedLines[2] + "\r\n" +
                                     kWorkedLines[3] + "\r\n" + kWorkedLines[4] + "\r\n");
}

TEST(RequiredApertureTest, NoPrinterAbandonsTheFeature) {
  Session session;
  session.port.FailOpen(kDeviceUnavailable);
  session.terminal.Type(std::string(kWorkedEntries) + "p");
  try {
    RequiredApertureFocus(session.context);
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), kDeviceUnavailable);
  }
}

}  // namespace
}  // namespace lumivant
