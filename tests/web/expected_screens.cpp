// The screens and printouts the page must show, written as JSON for the browser tests: taken
// from the tables the native tests hold, so that the page is held to the same screens as the
// terminal without a second copy of them.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "flash/flash_pictures.h"
#include "support/screen_rows.h"
#include "support/worked_chart.h"

namespace {

using lumivant::testing::Rows;

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Array(const Rows& rows) {
  std::string text = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) text += (i == 0 ? "" : ",\n    ") + Quoted(rows[i]);
  return text + "]";
}

}  // namespace

int main() {
  using namespace lumivant::testing;
  // Three flash units that hold 64, 64 and 4 at their film speeds, tabled at 100 ASA.
  const Rows units = {TableRow("main", " 64", " 100", " 80"),
                      TableRow("fill", " 64", " 100", " 80"), TableRow("rim", " 4", " 100", " 20")};
  const std::string total = TableRow("ALLFLASH", " 132", " 100", " 114.8913");
  const Rows printed_units = {PrintedRow("main", " 64", " 100", " 80"),
                              PrintedRow("fill", " 64", " 100", " 80"),
                              PrintedRow("rim", " 4", " 100", " 20")};
  const std::string printed_total = PrintedRow("ALLFLASH", " 132", " 100", " 114.8913");
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"workedHeading", Array(kWorkedHeading)},
      {"workedRowsInches", Array(kWorkedRowsInches)},
      {"workedRowsFeet", Array(kWorkedRowsFeet)},
      {"flashUnitScreen", Array(UnitScreen("main", "80", "100", " 64"))},
      {"flashTableScreen", Array(TableScreen(units, total))},
      {"flashTableCopy", Quoted(TableCopy(printed_units, printed_total))},
      {"guideChartScreen", Array(ChartScreen(LightValueLine("main", " 64"), kEntries80At100))},
      {"guideChartCopy", Quoted(ChartCopy(LightValueLine("main", " 64"), kEntries80At100))},
  };
  std::string json = "{\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    json += "  " + Quoted(entries[i].first) + ": " + entries[i].second +
            (i + 1 < entries.size() ? ",\n" : "\n");
  }
  json += "}\n";
  return std::fputs(json.c_str(), stdout) < 0 ? 1 : 0;
}
