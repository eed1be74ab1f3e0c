/*
 * Runs the whole chart feature on scripted keys and compares the screen and the printer bytes it
 * leaves behind. Most cases type the four entries first, which brings up the chart and its
 * sub-menu, and then add the keys under test. The last tests make the printer fail, once with a
 * fault that is retried and once with one that ends the feature.
 */
#include "depth_of_field/depth_of_field_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/error.h"
#include "console/keyboard.h"
#include "depth_of_field/chart_pictures.h"
#include "support/feature_session.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::Concat;
using testing::kPrinterMessage;
using testing::kSubMenu;
using testing::kWorkedFeet;
using testing::kWorkedInches;
using testing::PrinterLines;
using testing::Rows;
using testing::ScriptExhausted;
using testing::TrimmedRows;

// Focal length, widest aperture, smallest aperture and focused distance, in the order of the
// prompts. They are the values of the worked chart, so the expected pictures depend on them.
constexpr char kEntries[] = "50\r1.8\r22\r120\r";

// One visit to the chart.
struct Session : testing::FeatureSession {
  Session() : FeatureSession(DepthOfFieldChart) {}
};

Rows PromptScreen(const std::string& prompt) {
  Rows rows(25, "");
  // Index 9 is screen row 10, and the 15 blanks put the prompt at column 16.
  rows[9] = std::string(15, ' ') + prompt;
  rows[9].pop_back();  // the closing blank, trimmed as every row is
  return rows;
}

// Fits a chart of twelve lines only: 12 + 8 for the sub-menu + 5 empty rows make the 25 of the
// screen.
Rows ChartScreen(const Rows& chart) {
  return Concat(Concat(chart, kSubMenu), Rows(5, ""));
}

TEST(DepthOfFieldChartTest, EachValueIsAskedOnAClearedScreen) {
  struct PromptCase {
    std::string typed;
    std::string prompt;
  };
  const PromptCase cases[] = {
      {"", "Enter Focal Length of Lens in Milimeters: "},
      {"50\r", "Enter Maximum (widest) Aperture of Lens: "},
      {"50\r1.8\r", "Enter Minimum (smallest) Aperture of Lens: "},
      {"50\r1.8\r22\r", "Enter Focused Distance In Inches: "},
      // E asks for the focused distance alone.
      {std::string(kEntries) + "e", "Enter Focused Distance In Inches: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Session session;
    EXPECT_EQ(session.RunUntilWaiting(c.typed), PromptScreen(c.prompt));
    // The entry follows the prompt's closing blank.
    EXPECT_EQ(session.terminal.last_shown().row(), 10);
    // The size includes the closing blank: the 34 characters of the focused distance prompt leave
    // the cursor at column 50.
    EXPECT_EQ(session.terminal.last_shown().column(), 16 + static_cast<int>(c.prompt.size()));
  }
}

TEST(DepthOfFieldChartTest, SubMenuChoices) {
  struct ChoiceCase {
    const char* name;
    std::string keys;  // after the four entries
    Rows screen;
    std::string printed;
  };
  const ChoiceCase cases[] = {
      {"the chart after the entries", "", ChartScreen(kWorkedInches), ""},
      {"other keys are ignored, C converts", "x9\x1b\rc", ChartScreen(kWorkedFeet), ""},
      // The printout starts with an empty line and has the units last shown.
      {"P after C prints in feet", "cp", ChartScreen(kWorkedFeet),
       "\r\n" + PrinterLines(kWorkedFeet)},
      {"C after P redraws on the screen only", "pc", ChartScreen(kWorkedFeet),
       "\r\n" + PrinterLines(kWorkedInches)},
      {"E goes back to inches", "ce120\r", ChartScreen(kWorkedInches), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session session;
    EXPECT_EQ(session.RunUntilWaiting(kEntries + c.keys), c.screen);
    // An empty text also proves that drawing on the screen sends nothing to the printer.
    EXPECT_EQ(session.port.text(), c.printed);
  }
}

TEST(DepthOfFieldChartTest, RReturnsToTheMenu) {
  Session session;
  session.terminal.Type(std::string(kEntries) + "r");
  DepthOfFieldChart(session.context);
  // R must be consumed and the feature return by itself; the chart stays on the screen.
  EXPECT_EQ(session.terminal.keys_left(), 0u);
  EXPECT_EQ(TrimmedRows(session.context.screen), ChartScreen(kWorkedInches));
}

TEST(DepthOfFieldChartTest, OutOfPaperAtTheFirstPrinterLine) {
  // The message stands on the cleared screen; after the key the chart follows below it.
  Session session;
  // Byte 0 belongs to the empty line that opens the printout, so nothing has reached the paper and
  // the retry leaves no duplicate.
  session.port.FailAt(0, kOutOfPaper);
  // The blank after P is the key that answers the printer message.
  const Rows screen = session.RunUntilWaiting(std::string(kEntries) + "p ");
  EXPECT_EQ(screen,
            Concat(Concat({kPrinterMessage}, kWorkedInches), Concat(kSubMenu, Rows(4, ""))));
  // The opening line end appears once, although it was sent twice.
  EXPECT_EQ(session.port.text(), "\r\n" + PrinterLines(kWorkedInches));
}

TEST(DepthOfFieldChartTest, NoPrinterAbandonsTheChart) {
  Session session;
  session.port.FailOpen(kDeviceUnavailable);
  session.terminal.Type(std::string(kEntries) + "p");
  try {
    DepthOfFieldChart(session.context);
    // Without this, a normal return would skip the handler and the code would go unchecked.
    ADD_FAILURE() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.code(), kDeviceUnavailable);
  }
  // The chart and sub-menu were already cleared when the error left the feature.
  EXPECT_EQ(TrimmedRows(session.context.screen), Rows(25, ""));
}

}  // namespace
}  // namespace lumivant
