/*
 * Runs lumivant stack, which splits a range of distances into frames whose sharp zones join, and
 * checks the text, CSV and JSON forms. The tests also hold the rules on its arguments and the
 * limit on the number of frames. Each test goes through RunLine and reads the result on its own,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/subcommands.h"

namespace lumivant {
namespace {

// lumivant stack in its formats, and what it refuses. The expected digits come from
// tools/derive_chart_cases.py.

TEST(StackCommandTest, TheFramesAsAnEightyColumnTable) {
  const SubcommandResult result = RunLine({"stack", "50", "8", "60"});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  // All distances are fractions of the hyperfocal distance H = 422.9511: the frames focus at H/7,
  // H/5, H/3 and H, and their limits fall at H/8, H/6, H/4, H/2 and infinity. Each frame starts
  // where the one before it ends, so no gap is left. The first starts at H/8 = 52.86889 because
  // H/6 = 70.49184 would already lie beyond NEAR, 60.
  EXPECT_EQ(LinesOf(result.standard_output),
            (Lines{"", "                              LENS = 50 MILLIMETERS",
                   "                              APERTURE = 8 ",
                   "                              HYPERFOCAL DIST. = 422.9511 inches",
                   " FRAME         FOCUS AT      SHARP FROM    SHARP TO", std::string(80, '-'),
                   " 1             60.42158      52.86889      70.49184     inches",
                   " 2             84.59022      70.49184      105.7378     inches",
                   " 3             140.9837      105.7378      211.4755     inches",
                   " 4             422.9511      211.4755      INFINITY     inches"}));
  // FAR ends the stack at the first frame that reaches it.
  const SubcommandResult near = RunLine({"stack", "50", "8", "100", "101"});
  // H/6 to H/4 is 70.49184 to 105.7378, which holds both 100 and 101, so one frame is enough.
  EXPECT_EQ(LinesOf(near.standard_output).back(),
            " 1             84.59022      70.49184      105.7378     inches");
  const SubcommandResult circle = RunLine({"stack", "50", "8", "60", "--coc", ".03"});
  EXPECT_EQ(LinesOf(circle.standard_output)[3],
            "                              CIRCLE OF CONFUSION = .03 MILLIMETERS");
}

TEST(StackCommandTest, CsvAndJson) {
  const SubcommandResult csv = RunLine({"stack", "50", "8", "60", "--format", "csv"});
  // The far limit of the last frame is infinite and leaves its field empty, but the comma stays,
  // so the unit keeps its column.
  EXPECT_EQ(LinesOf(csv.standard_output),
            (Lines{"frame,focus_distance,near_limit,far_limit,unit",
                   "1,60.42158,52.86889,70.49184,inches", "2,84.59022,70.49184,105.7378,inches",
                   "3,140.9837,105.7378,211.4755,inches", "4,422.9511,211.4755,,inches"}));

  const SubcommandResult json = RunLine(
      {"stack", "100", "8", "0.5", "1", "--unit", "m", "--sensor", "full-frame", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.standard_error;
  // ordered_json keeps the keys as they were written. The plain json type sorts them, and the
  // check of their order below would then prove nothing.
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.standard_output);
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"unit", "hyperfocal_distance", "coc_mm", "frames"}));
  EXPECT_EQ(object["unit"], "metres");
  EXPECT_EQ(object["hyperfocal_distance"], 43.10345);
  EXPECT_EQ(object["coc_mm"], 0.029);
  const auto& frames = object["frames"];
  // H is 43.10345 m, so the frames start at H/88 = 0.4898119. The 22nd ends at H/44 = 0.9796,
  // short of FAR; the 23rd ends at H/42 = 1.026273 and is the last.
  ASSERT_EQ(frames.size(), 23u);  // the stack's own length, from the derivation
  EXPECT_EQ(frames.front(), nlohmann::ordered_json::parse(R"({"focus_distance": 0.4954419,
      "near_limit": 0.4898119, "far_limit": 0.5012029})"));
  EXPECT_EQ(frames.back(), nlohmann::ordered_json::parse(R"({"focus_distance": 1.002406,
      "near_limit": 0.9796238, "far_limit": 1.026273})"));
  const nlohmann::json to_infinity = nlohmann::json::parse(
      RunLine({"stack", "50", "8", "60", "--format", "json"}).standard_output);
  // With neither --coc nor --sensor the key is still there, holding null.
  EXPECT_EQ(to_infinity["coc_mm"], nullptr);
  EXPECT_EQ(to_infinity["frames"].back()["far_limit"], nullptr);
}

TEST(StackCommandTest, Refusals) {
  struct RefusalCase {
    Arguments arguments;
    const char* first_error_line;
  };
  // NEAR must be strictly below FAR, so equal values are refused too. The number of frames is H /
  // (2 * NEAR) rounded up when no FAR is given: 422.9511 / 2.1146 = 200.01 makes 201. For 1E-30
  // the message names only a bound, 2 to the power 62.
  const RefusalCase cases[] = {
      {{"stack", "50", "8", "240", "60"}, "lumivant stack: NEAR \"240\" is not below FAR \"60\""},
      {{"stack", "50", "8", "60", "60"}, "lumivant stack: NEAR \"60\" is not below FAR \"60\""},
      {{"stack", "0", "8", "60"}, "lumivant stack: FOCAL \"0\": not above 0"},
      {{"stack", "50", "-8", "60"}, "lumivant stack: F-NUMBER \"-8\": not above 0"},
      {{"stack", "50", "8", "0"}, "lumivant stack: NEAR \"0\": not above 0"},
      {{"stack", "50", "8", "60", "-1"}, "lumivant stack: FAR \"-1\": not above 0"},
      {{"stack", "50", "8", "1.0573"},
       "lumivant stack: the stack would take 201 frames; at most 200"},
      {{"stack", "50", "8", "0.001"},
       "lumivant stack: the stack would take 211476 frames; at most 200"},
      {{"stack", "50", "8", "1E-30"},
       "lumivant stack: the stack would take more than 4611686018427387904 frames; at most 200"},
      {{"stack", "50", "8"}, "lumivant stack: expects FOCAL F-NUMBER NEAR [FAR]"},
      {{"stack", "50", "8", "1", "2", "3"}, "lumivant stack: unexpected argument \"3\""},
      {{"stack", "50", "8", "60", "--format", "svg", "--printer"},
       "lumivant stack: --printer prints text only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, 2, c.first_error_line);
  }
  // Exactly 200 frames are taken.
  EXPECT_EQ(RunLine({"stack", "50", "8", "1.0578", "--format", "csv"}).status, 0);
}

}  // namespace
}  // namespace lumivant
