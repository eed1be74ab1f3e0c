/*
 * Holds the card subcommand to the rest of the program. Its text must equal what a session of the
 * depth of field chart prints for the same lens and distances, and its JSON and CSV must equal the
 * dof subcommand's output, run once for each distance and joined in order. Those comparisons hold
 * no chart digits of their own, so they follow the chart when its numbers change. Refusals are
 * checked against literal error lines and a status of 2.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/subcommands.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "support/feature_session.h"

namespace lumivant {
namespace {

// lumivant card in its text, CSV and JSON, against the screens and the dof subcommand.

// What the screens print for a lens whose chart is printed with P after each E.
std::string PrintedAtTheScreens(const std::string& lens,
                                const std::vector<std::string>& distances) {
  testing::FeatureSession session(DepthOfFieldChart);
  // The lens is answered once and only the distance is typed again after each E: "50\r2.8\r8\r"
  // with 60, 120 and 240 goes on as 60 P, E 120 P, E 240 P, with a return after each number. The
  // list needs at least one distance, as the first is typed without an E.
  std::string keys = lens + distances.front() + "\rp";
  for (std::size_t i = 1; i < distances.size(); ++i) keys += "e" + distances[i] + "\rp";
  EXPECT_EQ(session.RunToTheEnd(keys + "r"), std::nullopt);
  return session.port.text();
}

TEST(CardCommandTest, TheTextIsWhatPAfterEachEPrints) {
  struct CardCase {
    std::string lens;  // as typed at the prompts
    Arguments arguments;
    std::vector<std::string> distances;
  };
  const CardCase cases[] = {
      {"50\r2.8\r8\r", {"card", "50", "2.8", "8"}, {"60", "120", "240"}},
      {"50\r1.8\r22\r", {"card", "50", "1.8", "22"}, {"120"}},
      // A far limit beyond the hyperfocal distance, and a chart with a long row.
      {"200\r2.8\r16\r", {"card", "200", "2.8", "16"}, {"1E+07", "3000", "12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " mm");
    Arguments arguments = c.arguments;
    // The first case becomes card 50 2.8 8 60 120 240 --crlf. Whole strings are compared below, so
    // line ends and spacing count as much as digits.
    arguments.insert(arguments.end(), c.distances.begin(), c.distances.end());
    arguments.push_back("--crlf");
    const SubcommandResult card = RunLine(arguments);
    ASSERT_EQ(card.status, 0) << card.standard_error;
    EXPECT_EQ(card.standard_output, PrintedAtTheScreens(c.lens, c.distances));
  }
}

TEST(CardCommandTest, CsvAndJsonAreTheChartsOneAfterAnother) {
  const Arguments options = {"--unit", "m", "--marked", "--sensor", "aps-c", "--stops", "2"};
  // Takes the arguments by value, so the shared options go onto a copy and card and dof get the
  // same ones.
  const auto with = [&](Arguments arguments, const char* format) {
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--format", format});
    return arguments;
  };
  const SubcommandResult card = RunLine(with({"card", "35", "2", "8", "1", "2.5", "10"}, "json"));
  ASSERT_EQ(card.status, 0) << card.standard_error;
  // ordered_json keeps fields in the order they were written and compares them in that order, so a
  // chart with the same fields reordered fails too.
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(card.standard_output);
  ASSERT_EQ(object.size(), 1u);
  const auto& charts = object.at("charts");
  std::string csv_lines;
  const std::vector<std::string> distances = {"1", "2.5", "10"};
  // Stops the test on a wrong count, because indexing a const nlohmann array past its end is
  // undefined.
  ASSERT_EQ(charts.size(), distances.size());
  for (std::size_t i = 0; i < distances.size(); ++i) {
    SCOPED_TRACE(distances[i]);
    const SubcommandResult dof = RunLine(with({"dof", "35", "2", "8", distances[i]}, "json"));
    EXPECT_EQ(charts[i], nlohmann::ordered_json::parse(dof.standard_output));
    const std::string dof_csv =
        RunLine(with({"dof", "35", "2", "8", distances[i]}, "csv")).standard_output;
    csv_lines += dof_csv.substr(dof_csv.find('\n') + 1);  // without its header
  }
  const std::string csv =
      RunLine(with({"card", "35", "2", "8", "1", "2.5", "10"}, "csv")).standard_output;
  EXPECT_EQ(csv,
            "focus_distance,unit,aperture,near_limit,far_limit,hyperfocal_distance,focal_length_mm,"
            "coc_mm\r\n" +
                csv_lines);
}

TEST(CardCommandTest, Refusals) {
  struct RefusalCase {
    Arguments arguments;
    const char* first_error_line;
  };
  Arguments twenty_one = {"card", "50", "2.8", "16"};
  for (int i = 1; i <= 21; ++i) twenty_one.push_back(std::to_string(i * 10));
  const RefusalCase cases[] = {
      {twenty_one, "lumivant card: at most 20 distances, not 21"},
      {{"card", "50", "2.8", "16"}, "lumivant card: expects FOCAL WIDEST SMALLEST DISTANCE..."},
      {{"card", "0", "2.8", "16", "120"}, "lumivant card: FOCAL \"0\": not above 0"},
      {{"card", "50", "-2.8", "16", "120"}, "lumivant card: WIDEST \"-2.8\": not above 0"},
      {{"card", "50", "2.8", "0", "120"}, "lumivant card: SMALLEST \"0\": not above 0"},
      {{"card", "50", "2.8", "16", "120", "-60"}, "lumivant card: DISTANCE \"-60\": not above 0"},
      {{"card", "50", "2.8", "16", "120", "abc"},
       "lumivant card: DISTANCE \"abc\": not a number (Redo from start)"},
      {{"card", "50", "2.8", "16", "120", "--paper", "a3", "--format", "svg"},
       "lumivant card: unknown paper \"a3\" (a4 or letter)"},
      {{"card", "50", "2.8", "16", "120", "--paper", "letter"},
       "lumivant card: --paper is for --format svg only"},
      {{"card", "50", "2.8", "16", "120", "--feet"}, "lumivant card: unknown option \"--feet\""},
      {{"card", "50", "2.8", "16", "120", "--unit", "yd"},
       "lumivant card: unknown unit \"yd\" (in, ft, m, cm or mm, or inches, feet, metres ... in "
       "words)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, 2, c.first_error_line);
  }
  // Twenty distances are taken.
  twenty_one.pop_back();
  // The case table holds its own copy of the 21 distances, so the pop does not alter it. Dropping
  // 210 leaves 10 to 200, the longest list accepted.
  EXPECT_EQ(RunLine(twenty_one).status, 0);
}

}  // namespace
}  // namespace lumivant
