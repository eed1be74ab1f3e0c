#include "flash/guide_number_chart.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/error.h"
#include "flash/flash_pictures.h"
#include "support/feature_session.h"

namespace lumivant {
namespace {

using testing::At;
using testing::ChartCopy;
using testing::ChartScreen;
using testing::EntryTexts;
using testing::FeatureSession;
using testing::kEntries80At100;
using testing::kExplanation;
using testing::kPrinterMessage;
using testing::LightValueLine;
using testing::Rows;
using testing::ScreenFrom;
using testing::Zones;

const std::string kMain = "main\r80\r100\r";  // light value 64

// A guide number of 0 charts 0 at every film speed.
const std::vector<EntryTexts> kEntriesZero = [] {
  std::vector<EntryTexts> lines;
  for (const EntryTexts& line : kEntries80At100) {
    EntryTexts zeros;
    for (const auto& entry : line) zeros.push_back({entry.first, "0"});
    lines.push_back(zeros);
  }
  return lines;
}();

const std::string kMainLine = LightValueLine("main", " 64");

TEST(GuideNumberChartTest, ExplanationAndPrompts) {
  struct PromptCase {
    std::string keys;
    Rows prompts;  // from row 13, at column 10
  };
  const PromptCase cases[] = {
      {"", {"Enter a verbal description of your flash:"}},
      {"main\r",
       {"Enter a verbal description of your flash: main", "Enter a guide number for your flash:"}},
      {"main\r80\r",
       {"Enter a verbal description of your flash: main", "Enter a guide number for your flash: 80",
        "Enter a corresponding A.S.A value:"}},
      // E: another unit, with the explanation on a cleared screen.
      {kMain + "x\re", {"Enter a verbal description of your flash:"}},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.keys);
    FeatureSession session(GuideNumberChart);
    Rows rows = kExplanation;
    for (const std::string& prompt : c.prompts) rows.push_back(At(10, prompt));
    EXPECT_EQ(session.RunUntilWaiting(c.keys), ScreenFrom(7, rows));
  }
}

TEST(GuideNumberChartTest, ChartsAsDrawnAndPrinted) {
  struct ChartCase {
    const char* name;
    std::string keys;
    Rows screen;
    std::string printed;
  };
  const ChartCase cases[] = {
      // 40 at 25, 80 at 100, 160 at 400 and 320 at 1600 among them.
      {"80 at 100", kMain, ChartScreen(kMainLine, kEntries80At100), ""},
      {"a guide number of 0", "dark\r0\r100\r",
       ChartScreen(LightValueLine("dark", " 0"), kEntriesZero), ""},
      {"lower-case keys, others ignored, E for another unit", kMain + "x\r7ezero\r0\r50\r",
       ChartScreen(LightValueLine("zero", " 0"), kEntriesZero), ""},
      // The chart is drawn again and its copy follows; the menu comes after the copy.
      {"P", kMain + "p", ChartScreen(kMainLine, kEntries80At100),
       ChartCopy(kMainLine, kEntries80At100)},
      {"P twice", kMain + "pP", ChartScreen(kMainLine, kEntries80At100),
       ChartCopy(kMainLine, kEntries80At100) + ChartCopy(kMainLine, kEntries80At100)},
      // A long description moves the text to the next zone.
      {"a description of 15 characters", "Portable studio\r80\r100\r",
       ChartScreen(LightValueLine("Portable studio", " 64"), kEntries80At100), ""},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(GuideNumberChart);
    // Wherever the read position stood, every chart starts at the first film speed and leaves
    // the position there.
    for (int i = 0; i < 7; ++i) session.context.film_speed_cursor.Read();
    EXPECT_EQ(session.RunUntilWaiting(c.keys), c.screen);
    EXPECT_EQ(session.port.text(), c.printed);
    EXPECT_EQ(session.context.film_speed_cursor.position(), 1);
  }
}

TEST(GuideNumberChartTest, PrinterFaultDuringTheEntries) {
  // The paper runs out in the middle of the entry for 100, the second of its line: " 10" of it
  // has reached the printer. After the key that entry is sent again whole, from a new line as
  // its move to column 29 requires, and the chart goes on with 125: all thirty entries in order.
  const std::string copy = ChartCopy(kMainLine, kEntries80At100);
  const std::size_t entry = copy.find(" 100 / 80 ");
  const std::string paper =
      copy.substr(0, entry + 3) + "\r\n" + std::string(28, ' ') + copy.substr(entry);
  for (int code : {kOutOfPaper, kDeviceFault}) {
    SCOPED_TRACE(code);
    FeatureSession session(GuideNumberChart);
    session.port.FailAt(entry + 3, code);
    Rows screen = ChartScreen(kMainLine, kEntries80At100);
    screen.insert(screen.begin() + 14, kPrinterMessage);
    screen.pop_back();
    EXPECT_EQ(session.RunUntilWaiting(kMain + "p "), screen);
    EXPECT_EQ(session.port.text(), paper);
    EXPECT_EQ(session.context.film_speed_cursor.position(), 1);
  }
}

TEST(GuideNumberChartTest, OutOfPaperBeforeTheEntries) {
  // Bytes 0 to 3 are the two empty lines; "mai" of the light-value line got through.
  FeatureSession session(GuideNumberChart);
  session.port.FailAt(7, kOutOfPaper);
  session.RunUntilWaiting(kMain + "p ");
  EXPECT_EQ(session.port.text(),
            "\r\n\r\nmai" + ChartCopy(Zones({"maimain flash", "", "ABSOLUTE LIGHT VALUE =  64 "}),
                                      kEntries80At100)
                                .substr(7));
}

TEST(GuideNumberChartTest, ErrorsAbandonTheFeature) {
  struct ErrorCase {
    const char* name;
    std::string keys;
    std::optional<int> error;
  };
  const ErrorCase cases[] = {
      {"R", kMain + "r", std::nullopt},
      {"a film speed of 0", "main\r80\r0\r", kDivisionByZero},
      {"0 over 0", "main\r0\r0\r", kOverflow},
      {"a light value beyond the single range", "big\r1E19\r1E-19\r", kOverflow},
      // The square root fails at the first entry; the read position is set back all the same.
      {"a negative film speed", "main\r80\r-100\r", kIllegalFunctionCall},
      {"no printer", kMain + "p", kDeviceUnavailable},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSession session(GuideNumberChart);
    session.port.FailOpen(kDeviceUnavailable);
    EXPECT_EQ(session.RunToTheEnd(c.keys), c.error);
    EXPECT_EQ(session.terminal.keys_left(), 0u);
    EXPECT_EQ(session.context.film_speed_cursor.position(), 1);
  }
}

}  // namespace
}  // namespace lumivant
