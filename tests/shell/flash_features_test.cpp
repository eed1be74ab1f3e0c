// The flash features inside the whole program: keys G and C from the main menu, and the way
// back through the notice screen when a feature is abandoned.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash/flash_pictures.h"
#include "shell/session.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::At;
using testing::ChartScreen;
using testing::kEntries80At100;
using testing::LightValueLine;
using testing::Rows;
using testing::TableRow;
using testing::TableScreen;
using testing::Unit;

// A run of the whole program on the typed keys (the first answers the notice screen) until it
// waits for a key the script does not have; gives the screen then.
struct ProgramRun {
  explicit ProgramRun(const std::string& keys) {
    terminal.Type(keys);
    EXPECT_THROW(RunSession(context), testing::ScriptExhausted);
    screen = testing::TrimmedRows(terminal.last_shown());
  }

  testing::ScriptedTerminal terminal;
  MemoryPrinterPort printer;
  Context context{terminal, printer};
  Rows screen;
};

bool IsNoticeScreen(const Rows& rows) {
  return rows[1] == At(25, "LUMIVANT Ver. 1.0") && rows[17] == At(34, "press any key");
}

TEST(FlashFeaturesTest, LowerCaseKeysOpenTheFeatures) {
  const ProgramRun flash(" g");
  EXPECT_EQ(flash.screen,
            testing::ScreenFrom(10, {At(10, "Enter a verbal description of your flash:")}));
  EXPECT_EQ(flash.context.chosen_key, 'G');
  const ProgramRun chart(" c");
  EXPECT_EQ(chart.screen[12], At(10, "Enter a verbal description of your flash:"));
  EXPECT_EQ(chart.context.chosen_key, 'C');
}

TEST(FlashFeaturesTest, AbandonedFlashTableIsGoneOnTheNextVisit) {
  // A third unit with a film speed of 0 divides by zero: the notice screen follows.
  const std::string abandoned = " g" + Unit("main", "80", "100") + "e" + Unit("fill", "40", "25") +
                                "e" + Unit("zero", "80", "0");
  EXPECT_TRUE(IsNoticeScreen(ProgramRun(abandoned).screen));

  // After its key and G, the visit starts again from slot 1: the table holds the new unit alone.
  EXPECT_EQ(ProgramRun(abandoned + " G" + Unit("solo", "80", "100") + "c400\r").screen,
            TableScreen({TableRow("solo", " 64", " 400", " 160")},
                        TableRow("ALLFLASH", " 64", " 400", " 160")));
}

TEST(FlashFeaturesTest, ChartAfterAnAbandonedChartStartsAtTheFirstFilmSpeed) {
  // A negative film speed: the square root for the first entry fails.
  const std::string abandoned = " cneg\r80\r-100\r";
  EXPECT_TRUE(IsNoticeScreen(ProgramRun(abandoned).screen));
  EXPECT_EQ(ProgramRun(abandoned + " Cmain\r80\r100\r").screen,
            ChartScreen(LightValueLine("main", " 64"), kEntries80At100));
}

TEST(FlashFeaturesTest, ErrorsAbandonToTheNoticeScreenThenTheMenu) {
  const std::string cases[] = {
      " g" + Unit("main", "80", "100") + "c-400\r",  // a negative table film speed
      " g" + Unit("main", "80", "-100") + "c400\r",  // a negative light value
      " cmain\r0\r0\r",                              // 0 over 0
  };
  for (const std::string& keys : cases) {
    SCOPED_TRACE(keys);
    EXPECT_TRUE(IsNoticeScreen(ProgramRun(keys).screen));
    EXPECT_EQ(ProgramRun(keys + " ").screen[9], At(29, "Main Menu"));
  }
}

}  // namespace
}  // namespace lumivant
