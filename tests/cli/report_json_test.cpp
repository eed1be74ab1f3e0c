#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/report.h"

namespace lumivant {
namespace {

// A number in the JSON has the digits the chart's text shows, no more: at most 7 significant,
// whatever double the digits name.
TEST(ReportJsonTest, NumbersCarryTheChartsDigits) {
  struct NumberCase {
    float value;
    const char* chart;  // as the text shows it
    const char* json;
  };
  const NumberCase cases[] = {
      {0.3059336f, ".3059336", "0.3059336"},  // a double's shortest text has 17 digits here
      {0.1f, ".1", "0.1"},
      {112.7992f, "112.7992", "112.7992"},
      {-0.5f, "-.5", "-0.5"},
      {8, "8", "8"},
      {-14.09837f, "-14.09837", "-14.09837"},
      {0.06007549f, "6.007549E-02", "0.06007549"},
      {0.001342f, ".001342", "0.001342"},
      {12000000, "1.2E+07", "12000000"},
      {1234567, "1234567", "1234567"},
      {1.5e-20f, "1.5E-20", "1.5E-20"},
      {0, "0", "0"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ChartDigits(c.value), c.chart);
    Report report;
    report.top = {{"n", c.value}};
    const std::string json = RenderJson(report);
    EXPECT_EQ(json, "{\n  \"n\": " + std::string(c.json) + "\n}\n");
    // And a reader takes it for the number the chart shows.
    EXPECT_EQ(static_cast<float>(nlohmann::json::parse(json)["n"].get<double>()), c.value);
  }
}

TEST(ReportJsonTest, ListsTotalsAndNestedReportsAreLaidOutTwoBlanksAnIndent) {
  Report nested;
  nested.top = {{"unit", std::string("metres")}};
  nested.list_name = "rows";
  nested.list = {{{"a", 1.8f}, {"far", {}}}, {{"a", 2.0f}, {"far", 3.5f}}};
  Report empty;
  empty.top = {{"x", 1.0f}};
  empty.list_name = "rows";
  Report report;
  report.top = {{"name", std::string("card")}};
  report.total = {{"sum", 0.25f}};
  report.reports_name = "charts";
  report.reports = {nested, empty};
  EXPECT_EQ(RenderJson(report),
            "{\n"
            "  \"name\": \"card\",\n"
            "  \"total\": {\n"
            "    \"sum\": 0.25\n"
            "  },\n"
            "  \"charts\": [\n"
            "    {\n"
            "      \"unit\": \"metres\",\n"
            "      \"rows\": [\n"
            "        {\n"
            "          \"a\": 1.8,\n"
            "          \"far\": null\n"
            "        },\n"
            "        {\n"
            "          \"a\": 2,\n"
            "          \"far\": 3.5\n"
            "        }\n"
            "      ]\n"
            "    },\n"
            "    {\n"
            "      \"x\": 1,\n"
            "      \"rows\": []\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

}  // namespace
}  // namespace lumivant
