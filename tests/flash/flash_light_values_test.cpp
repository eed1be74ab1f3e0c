#include "flash/flash_light_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/error.h"
#include "flash/flash_pictures.h"
#include "support/feature_session.h"

namespace lumivant {
namespace {

using testing::At;
using testing::FeatureSession;
using testing::kPrinterMessage;
using testing::kTableHeading;
using testing::kTableMenu;
using testing::PrintedRow;
using testing::Rows;
using testing::ScreenFrom;
using testing::TableCopy;
using testing::TableRow;
using testing::TableScreen;
using testing::Unit;
using testing::UnitScreen;

const std::string kMain = Unit("main", "80", "100");  // light value 64
const std::string kFill = Unit("fill", "40", "25");   // light value 64 as well
const std::string kOff = Unit("off", "0", "100");     // light value 0

// Ten units "unit 1" to "unit 10", guide number 10 x n at 100: light value n squared.
std::string TenUnits() {
  std::string keys;
  for (int n = 1; n <= 10; ++n) {
    if (n > 1) keys += "e";
    keys += Unit("unit " + std::to_string(n), std::to_string(10 * n), "100");
  }
  return keys;
}

const std::string kScreenRule(80, '-');

Rows PromptScreen(const std::string& prompt) {
  return ScreenFrom(10, {At(10, prompt)});
}

TEST(FlashLightValuesTest, UnitEntryScreens) {
  struct EntryCase {
    const char* name;
    std::string keys;
    Rows screen;
  };
  const EntryCase cases[] = {
      {"the description first", "", PromptScreen("Enter a verbal description of your flash:")},
      {"then the guide number", "main\r",
       ScreenFrom(10, {At(10, "Enter a verbal description of your flash: main"),
                       At(10, "Enter a guide number for your flash:")})},
      // The literal's blank and the number's sign blank: two blanks before the digits.
      {"the light value and the menu", kMain, UnitScreen("main", "80", "100", " 64")},
      {"a negative film speed shows its minus sign", Unit("main", "80", "-100"),
       UnitScreen("main", "80", "-100", "-64")},
      {"other keys are ignored", kMain + "x9\r\x1b", UnitScreen("main", "80", "100", " 64")},
      {"E: the next unit on a cleared screen", kMain + "e",
       PromptScreen("Enter a verbal description of your flash:")},
      {"C: the film speed", kMain + "c", PromptScreen("Enter a film speed (A.S.A.):")},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(FlashLightValues);
    EXPECT_EQ(session.RunUntilWaiting(c.keys), c.screen);
  }
}

TEST(FlashLightValuesTest, TablesAsDrawn) {
  struct TableCase {
    const char* name;
    std::string keys;
    Rows screen;
  };
  const TableCase cases[] = {
      {"one unit 80 at 100, at 400", kMain + "c400\r",
       TableScreen({TableRow("main", " 64", " 400", " 160")},
                   TableRow("ALLFLASH", " 64", " 400", " 160"))},
      // The total guide number is sqrt(128 x 100).
      {"two units at 100", kMain + "e" + kFill + "C100\r",
       TableScreen({TableRow("main", " 64", " 100", " 80"), TableRow("fill", " 64", " 100", " 80")},
                   TableRow("ALLFLASH", " 128", " 100", " 113.1371"))},
      // The rows stop at the zero unit; the total still counts the unit after it.
      {"a zero unit in the middle", kMain + "e" + kOff + "e" + kFill + "c100\r",
       TableScreen({TableRow("main", " 64", " 100", " 80")},
                   TableRow("ALLFLASH", " 128", " 100", " 113.1371"))},
      {"a zero unit first: no rows", kOff + "c100\r",
       TableScreen({}, TableRow("ALLFLASH", " 0", " 100", " 0"))},
      {"a table film speed of 0", kMain + "c0\r",
       TableScreen({TableRow("main", " 64", " 0", " 0")}, TableRow("ALLFLASH", " 64", " 0", " 0"))},
      // Ten units: the menu ends on row 19.
      {"ten units", TenUnits() + "c100\r",
       TableScreen(
           {TableRow("unit 1", " 1", " 100", " 10"), TableRow("unit 2", " 4", " 100", " 20"),
            TableRow("unit 3", " 9", " 100", " 30"), TableRow("unit 4", " 16", " 100", " 40"),
            TableRow("unit 5", " 25", " 100", " 50"), TableRow("unit 6", " 36", " 100", " 60"),
            TableRow("unit 7", " 49", " 100", " 70"), TableRow("unit 8", " 64", " 100", " 80"),
            TableRow("unit 9", " 81", " 100", " 90"), TableRow("unit 10", " 100", " 100", " 100")},
           TableRow("ALLFLASH", " 385", " 100", " 196.2142"))},
      // Twenty characters push the row along by a zone; the guide number goes to the next row.
      {"a 20-character description", Unit("Studio strobe number", "80", "100") + "c400\r",
       TableScreen({"Studio strobe number         64" + std::string(25, ' ') + " 400", " 160"},
                   TableRow("ALLFLASH", " 64", " 400", " 160"))},
      // Other keys are ignored at the table menu; E asks again and keeps the units.
      {"another film speed", kMain + "e" + kFill + "c400\rx\r9E100\r",
       TableScreen({TableRow("main", " 64", " 100", " 80"), TableRow("fill", " 64", " 100", " 80")},
                   TableRow("ALLFLASH", " 128", " 100", " 113.1371"))},
      {"E asks for the film speed", kMain + "c400\re",
       PromptScreen("Enter a film speed (A.S.A.):")},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(FlashLightValues);
    EXPECT_EQ(session.RunUntilWaiting(c.keys), c.screen);
    EXPECT_EQ(session.port.text(), "");
  }
}

TEST(FlashLightValuesTest, TheEleventhUnitIsRefused) {
  // After the tenth unit the menu reads as before, but E only beeps; C and R still answer.
  FeatureSession refused(FlashLightValues);
  EXPECT_EQ(refused.RunUntilWaiting(TenUnits() + "eE"),
            UnitScreen("unit 10", "100", "100", " 100"));
  EXPECT_EQ(refused.terminal.beeps(), 2);

  FeatureSession table(FlashLightValues);
  const Rows screen = table.RunUntilWaiting(TenUnits() + "ec100\r");
  EXPECT_EQ(table.terminal.beeps(), 1);
  EXPECT_EQ(screen[12], TableRow("unit 10", " 100", " 100", " 100"));
  EXPECT_EQ(screen[14], TableRow("ALLFLASH", " 385", " 100", " 196.2142"));

  FeatureSession leave(FlashLightValues);
  EXPECT_EQ(leave.RunToTheEnd(TenUnits() + "er"), std::nullopt);
  EXPECT_EQ(leave.terminal.keys_left(), 0u);
  EXPECT_EQ(leave.terminal.beeps(), 1);
}

// The printer copy of the table with the zero unit in the middle, at 100: both non-zero units.
const std::string kZeroInTheMiddleCopy =
    TableCopy({PrintedRow("main", " 64", " 100", " 80"), PrintedRow("fill", " 64", " 100", " 80")},
              PrintedRow("ALLFLASH", " 128", " 100", " 113.1371"));

TEST(FlashLightValuesTest, PrinterCopies) {
  const std::string units = kMain + "e" + kOff + "e" + kFill + "c100\r";
  const Rows table_at_100 = TableScreen({TableRow("main", " 64", " 100", " 80")},
                                        TableRow("ALLFLASH", " 128", " 100", " 113.1371"));
  struct PrintCase {
    const char* name;
    std::string keys;
    Rows screen;
    std::string printed;
  };
  const PrintCase cases[] = {
      // The table is drawn again and the copy follows; the paper lists the unit after the zero.
      {"P", units + "p", table_at_100, kZeroInTheMiddleCopy},
      {"P twice", units + "pp", table_at_100, kZeroInTheMiddleCopy + kZeroInTheMiddleCopy},
      {"a new film speed is not printed", units + "pe400\r",
       TableScreen({TableRow("main", " 64", " 400", " 160")},
                   TableRow("ALLFLASH", " 128", " 400", " 226.2742")),
       kZeroInTheMiddleCopy},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(FlashLightValues);
    EXPECT_EQ(session.RunUntilWaiting(c.keys), c.screen);
    EXPECT_EQ(session.port.text(), c.printed);
  }
}

TEST(FlashLightValuesTest, OutOfPaperDuringTheHeading) {
  FeatureSession session(FlashLightValues);
  // Bytes 0 to 3 are the two empty lines; "FLA" of the heading gets through.
  session.port.FailAt(7, kOutOfPaper);
  const Rows screen = session.RunUntilWaiting(kMain + "c400\rp ");

  // The message stands under the total row, the menu follows below it.
  EXPECT_EQ(screen,
            ScreenFrom(2, {kTableHeading, kScreenRule, TableRow("main", " 64", " 400", " 160"),
                           kScreenRule, TableRow("ALLFLASH", " 64", " 400", " 160"),
                           kPrinterMessage, "", kTableMenu[0], kTableMenu[1], kTableMenu[2]}));
  // The heading is sent again whole. Its zones count from the three characters already on the
  // printer's line: one blank after "FLASH NAME" instead of four, then the copy as ever.
  const std::string copy = TableCopy({PrintedRow("main", " 64", " 400", " 160")},
                                     PrintedRow("ALLFLASH", " 64", " 400", " 160"));
  EXPECT_EQ(session.port.text(), "\r\n\r\nFLA" + std::string("FLASH NAME ") + copy.substr(4 + 14));
}

TEST(FlashLightValuesTest, ErrorsAbandonTheFeature) {
  struct ErrorCase {
    const char* name;
    std::string keys;
    std::optional<int> error;
  };
  const ErrorCase cases[] = {
      {"R at the unit menu", kMain + "r", std::nullopt},
      {"R at the table menu", kMain + "c400\rr", std::nullopt},
      {"a unit film speed of 0", Unit("main", "80", "0"), kDivisionByZero},
      {"0 over 0", Unit("main", "0", "0"), kOverflow},
      {"a light value beyond the single range", Unit("big", "1E19", "1E-19"), kOverflow},
      // Each light value fits; their sum does not.
      {"a total beyond the single range",
       Unit("a", "1.7E19", "1") + "e" + Unit("b", "1.7E19", "1") + "c1\r", kOverflow},
      // The one row shown has a root at -1; the sum past the unit of 0 overflows where it is
      // stored, before its root would fail.
      {"a total beyond the single range at a negative film speed",
       Unit("a", "1", "-1") + "e" + Unit("b", "0", "1") + "e" + Unit("c", "1.5E19", "1") + "e" +
           Unit("d", "1.5E19", "1") + "c-1\r",
       kOverflow},
      {"a negative light value at a positive film speed", Unit("main", "80", "-100") + "c100\r",
       kIllegalFunctionCall},
      {"a negative table film speed", kMain + "c-100\r", kIllegalFunctionCall},
      {"no printer", kMain + "c400\rp", kDeviceUnavailable},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(FlashLightValues);
    session.port.FailOpen(kDeviceUnavailable);
    EXPECT_EQ(session.RunToTheEnd(c.keys), c.error);
    EXPECT_EQ(session.terminal.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace lumivant
