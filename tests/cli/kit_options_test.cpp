#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/subcommands.h"

namespace lumivant {
namespace {

// --marked, --thin-lens and --sensor as a command line gives them, and lumivant help sensors.
// The expected digits come from tools/derive_chart_cases.py.

Arguments With(Arguments arguments, const Arguments& more) {
  // The list is taken by value, so the caller's base command stays as it was and can be widened
  // again in the next pass of a loop. The additions go behind the positional arguments.
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(KitOptionsTest, MarkedFNumbersAsTheChartsRows) {
  const SubcommandResult result = RunLine({"dof", "50", "1.8", "22", "120", "--marked"});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  const Lines lines = LinesOf(result.standard_output);
  // The next check starts at the fifth line, so the list must reach that far before begin() + 4
  // may be formed. 13 is four heading lines and the nine rows from f/1.8 to f/22.
  ASSERT_GE(lines.size(), 13u);
  // With H the hyperfocal distance and s the focus distance, the near limit is H * s / (H + s) and
  // the far limit H * s / (H - s). For f/1.8: 1879.783 * 120 / 1999.783 = 112.7992 and 1879.783 *
  // 120 / 1759.783 = 128.1828. H falls in proportion to the marked number: 1879.783 * 1.8 / 22 =
  // 153.80.
  EXPECT_EQ(Lines(lines.begin() + 4, lines.end()),
            (Lines{" 120 inches    1.8           112.7992      128.1828      1879.783 inches",
                   " 120 inches    2             112.0521      129.1615      1691.804 inches",
                   " 120 inches    2.8           109.1601      133.23        1208.432 inches",
                   " 120 inches    4             105.0917      139.8374      845.9022 inches",
                   " 120 inches    5.6           100.1164      149.7388      604.2158 inches",
                   " 120 inches    8             93.47827      167.5324      422.9511 inches",
                   " 120 inches    11            86.32373      196.7587      307.6008 inches",
                   " 120 inches    16            76.55788      277.4191      211.4755 inches",
                   " 120 inches    22            67.40694      546.0306      153.8004 inches"}));
  // The JSON carries the marked values too.
  const nlohmann::json thirds = nlohmann::json::parse(
      RunLine({"dof", "50", "2.8", "4", "120", "--stops", "3", "--marked", "--format", "json"})
          .standard_output);
  // The values are compared as exact doubles, which holds because the JSON text carries 3.2 as
  // those digits. A single widened to double would read 3.2000000477 and fail.
  std::vector<double> apertures;
  for (const auto& row : thirds["rows"]) apertures.push_back(row["aperture"]);
  EXPECT_EQ(apertures, (std::vector<double>{2.8, 3.2, 3.5, 4, 4.5}));  // 4.5 < 4 + 1
}

TEST(KitOptionsTest, TheThinLensModel) {
  const SubcommandResult chart =
      RunLine({"dof", "100", "8", "8", "0.3", "--unit", "m", "--coc", "0.03", "--thin-lens"});
  ASSERT_EQ(chart.status, 0) << chart.standard_error;
  // Here the focal length f counts: H = f * f / (N * c) + f = 100 * 100 / (8 * 0.03) + 100 =
  // 41766.67 mm. The near limit is s * (H - f) / (H + s - 2 * f) = 300 * 41666.67 / 41866.67 =
  // 298.567 mm, and the far limit s * (H - f) / (H - s) = 300 * 41666.67 / 41466.67 = 301.447 mm.
  EXPECT_EQ(LinesOf(chart.standard_output),
            (Lines{"", "                              LENS = 100 MILLIMETERS",
                   "                              CIRCLE OF CONFUSION = .03 MILLIMETERS",
                   "                              MODEL = THIN LENS",
                   " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.",
                   std::string(80, '-'),
                   " .3 m          8             .2985669      .301447       41.76667 m"}));
  const nlohmann::json aperture =
      nlohmann::json::parse(RunLine({"aperture", "100", "0.29", "0.31", "--unit", "m", "--coc",
                                     "0.03", "--thin-lens", "--format", "json"})
                                .standard_output);
  // The focus distance is 2 * 0.29 * 0.31 / (0.29 + 0.31) = 0.2996667, which does not depend on
  // the lens.
  EXPECT_EQ(aperture["focus_distance"], 0.2996667);
  EXPECT_EQ(aperture["required_aperture"], 55.64825);
  const SubcommandResult text = RunLine({"aperture", "50", "60", "120", "--thin-lens"});
  EXPECT_EQ(LinesOf(text.standard_output).back(), "by the thin-lens formulas");
  // The simpler model gives 14.09837 for these distances. The thin lens divides by the focus
  // distance less the focal length, 80 - 1.9685 inches, instead of by 80: 14.09837 * 80 / 78.0315
  // = 14.454.
  EXPECT_EQ(LinesOf(text.standard_output)[5], "setting f/ 14.45403 ");
}

// The two models side by side, as the manual shows them: 100 mm at f/8 with a 0.03 mm circle.
TEST(KitOptionsTest, TheModelsAgreeFarAndPartClose) {
  struct ModelCase {
    const char* distance;
    const char* chart;
    const char* thin_lens;
  };
  // The depth between the limits shows how the models part. At 0.3 m it is 4.32 mm against 2.88
  // mm, half as much again; at 10 m it is 5.093 m against 5.036 m, about one percent.
  const ModelCase cases[] = {
      {"0.3", ".3,metres,8,.2978555,.3021757,41.66667,100,.03",
       ".3,metres,8,.2985669,.301447,41.76667,100,.03"},
      {"1", "1,metres,8,.9765624,1.02459,41.66667,100,.03",
       "1,metres,8,.9788567,1.022077,41.76667,100,.03"},
      {"10", "10,metres,8,8.064516,13.15789,41.66667,100,.03",
       "10,metres,8,8.080155,13.11648,41.76667,100,.03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    const Arguments chart = {"dof", "100",   "8",    "8",        c.distance, "--unit",
                             "m",   "--coc", "0.03", "--format", "csv"};
    // The last CSV line, with its CR LF.
    EXPECT_TRUE(RunLine(chart).standard_output.ends_with("\n" + std::string(c.chart) + "\r\n"));
    // The line feed in front ties the match to the start of the row. Without it a longer row with
    // the same tail would pass.
    EXPECT_TRUE(RunLine(With(chart, {"--thin-lens"}))
                    .standard_output.ends_with("\n" + std::string(c.thin_lens) + "\r\n"));
  }
}

// A sensor is its circle of confusion by name: the output is that of --coc with its value, byte
// for byte, in every format.
TEST(KitOptionsTest, ASensorIsItsCircleByName) {
  struct SensorCase {
    const char* name;
    const char* circle;
  };
  // Names in any case, and frames by their size, whose circles come from
  // tools/derive_chart_cases.py.
  const SensorCase sensors[] = {
      {"full-frame", "0.029"},  {"aps-h", "0.023"},   {"aps-c", "0.019"},
      {"aps-c-canon", "0.018"}, {"m43", "0.014"},     {"1-inch", "0.011"},
      {"44x33", "0.037"},       {"645", "0.046"},     {"6x6", "0.053"},
      {"6x7", "0.060"},         {"4x5", "0.103"},     {"FULL-FRAME", "0.029"},
      {"APS-H", "0.023"},       {"Aps-C", "0.019"},   {"M43", "0.014"},
      {"36x24", "0.029"},       {"36X24", "0.029"},   {"23.5x15.6", "0.019"},
      {"24x36", "0.029"},       {"28.7x19", "0.023"}, {"8.8x6.6", "0.007"},
      {"0.75x0.75", "0.001"},   {"1E3x1E3", "0.943"}};
  const Arguments commands[] = {
      {"dof", "50", "2.8", "4", "3", "--unit", "m"},
      {"aperture", "50", "1.5", "3", "--unit", "m"},
      {"stack", "50", "8", "1", "--unit", "m"},
      {"card", "50", "2.8", "4", "3", "5", "--unit", "m"},
  };
  for (const Arguments& command : commands) {
    for (const char* format : {"text", "json", "csv"}) {
      for (const auto& sensor : sensors) {
        SCOPED_TRACE(command[0] + " " + format + " " + sensor.name);
        const SubcommandResult named =
            RunLine(With(command, {"--sensor", sensor.name, "--format", format}));
        const SubcommandResult given =
            RunLine(With(command, {"--coc", sensor.circle, "--format", format}));
        EXPECT_EQ(named.status, 0) << named.standard_error;
        EXPECT_EQ(named.standard_output, given.standard_output);
      }
    }
  }
  // The worked digits of full frame at 3 metres.
  const SubcommandResult full_frame =
      RunLine({"dof", "50", "2.8", "4", "3", "--unit", "m", "--sensor=full-frame"});
  EXPECT_EQ(LinesOf(full_frame.standard_output),
            (Lines{"", "                              LENS = 50 MILLIMETERS",
                   "                              CIRCLE OF CONFUSION = .029 MILLIMETERS",
                   " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.",
                   std::string(80, '-'),
                   " 3 m           2.8           2.733635      3.323879      30.78818 m",
                   " 3 m           4             2.633427      3.48513       21.55173 m"}));
}

TEST(KitOptionsTest, Refusals) {
  struct RefusalCase {
    Arguments arguments;
    const char* first_error_line;
  };
  const RefusalCase cases[] = {
      {{"dof", "50", "1.8", "22", "120", "--sensor", "m43", "--coc", ".02"},
       "lumivant dof: --sensor and --coc cannot be given together"},
      {{"aperture", "50", "60", "120", "--coc=.02", "--sensor=aps-c"},
       "lumivant aperture: --sensor and --coc cannot be given together"},
      {{"stack", "50", "8", "60", "--sensor", "m43", "--coc", ".02"},
       "lumivant stack: --sensor and --coc cannot be given together"},
      {{"card", "50", "8", "8", "60", "--sensor", "m43", "--coc", ".02"},
       "lumivant card: --sensor and --coc cannot be given together"},
      {{"dof", "50", "1.8", "22", "120", "--sensor", "apsc"},
       "lumivant dof: unknown sensor \"apsc\" (full-frame, aps-h, aps-c, aps-c-canon, m43, "
       "1-inch, 44x33, 645, 6x6, 6x7, 4x5, or a frame WxH in millimetres)"},
      {{"dof", "50", "1.8", "22", "120", "--sensor", "36x0"},
       "lumivant dof: --sensor \"36x0\": a frame's sides must be above 0"},
      {{"dof", "50", "1.8", "22", "120", "--sensor", "-36x24"},
       "lumivant dof: --sensor \"-36x24\": a frame's sides must be above 0"},
      {{"dof", "50", "1.8", "22", "120", "--sensor", ".5x.5"},
       "lumivant dof: --sensor \".5x.5\": the frame's circle of confusion rounds to 0.000 mm"},
      {{"dof", "50", "1.8", "22", "120", "--sensor", "36x24x1"},
       "lumivant dof: unknown sensor \"36x24x1\" (full-frame, aps-h, aps-c, aps-c-canon, m43, "
       "1-inch, 44x33, 645, 6x6, 6x7, 4x5, or a frame WxH in millimetres)"},
      {{"stack", "50", "8", "60", "--marked"}, "lumivant stack: unknown option \"--marked\""},
      {{"stack", "50", "8", "60", "--stops", "3"}, "lumivant stack: unknown option \"--stops\""},
      {{"flash", "--film-speed", "100", "a:1:1", "--diffraction"},
       "lumivant flash: unknown option \"--diffraction\""},
      {{"dof", "50", "1.8", "22", "120", "--overlap", "10"},
       "lumivant dof: unknown option \"--overlap\""},
      {{"flash", "--film-speed", "100", "a:1:1", "--sensor", "m43"},
       "lumivant flash: unknown option \"--sensor\""},
      {{"dof", "50", "1.8", "22", "120", "--paper", "a4"},
       "lumivant dof: unknown option \"--paper\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, 2, c.first_error_line);
  }
}

TEST(KitOptionsTest, HelpListsTheSensorsWithTheirFrames) {
  const SubcommandResult help = RunLine({"help", "sensors"});
  ASSERT_EQ(help.status, 0);
  const Lines lines = LinesOf(help.standard_output);
  const Lines table = {"  NAME         FRAME (MM)    CIRCLE OF CONFUSION (MM)",
                       "  full-frame   36 x 24       0.029",
                       "  aps-h        28.7 x 19     0.023",
                       "  aps-c        23.6 x 15.6   0.019",
                       "  aps-c-canon  22.3 x 14.9   0.018",
                       "  m43          17.3 x 13     0.014",
                       "  1-inch       13.2 x 8.8    0.011",
                       "  44x33        44 x 33       0.037",
                       "  645          56 x 41.5     0.046",
                       "  6x6          56 x 56       0.053",
                       "  6x7          56 x 70       0.060",
                       "  4x5          97 x 120      0.103"};
  ASSERT_GE(lines.size(), table.size() + 2);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 2 + static_cast<long>(table.size())), table);
  // The overview says where to find them; a second word is still refused.
  EXPECT_NE(RunLine({"help"}).standard_output.find("lumivant help sensors"), std::string::npos);
  EXPECT_EQ(RunLine({"help", "sensors", "dof"}).status, 2);
  for (const char* command : {"dof", "aperture", "stack", "card"}) {
    SCOPED_TRACE(command);
    EXPECT_NE(RunLine({"help", command}).standard_output.find("--sensor NAME"), std::string::npos);
  }
}

}  // namespace
}  // namespace lumivant

namespace lumivant {
namespace {

// A unit's symbol or name is taken in any case: the output is that of the lower-case word.
TEST(KitOptionsTest, UnitsInAnyCase) {
  const Arguments chart = {"dof", "50", "2.8", "4", "300"};
  struct UnitCase {
    const char* given;
    const char* as;
  };
  const UnitCase cases[] = {{"M", "m"},     {"Metres", "m"},      {"METERS", "m"},  {"Ft", "ft"},
                            {"FEET", "ft"}, {"IN", "in"},         {"Inches", "in"}, {"CM", "cm"},
                            {"MM", "mm"},   {"Millimetres", "mm"}};
  for (const UnitCase& c : cases) {
    SCOPED_TRACE(c.given);
    const SubcommandResult given = RunLine(With(chart, {"--unit", c.given}));
    EXPECT_EQ(given.status, 0) << given.standard_error;
    EXPECT_EQ(given.standard_output, RunLine(With(chart, {"--unit", c.as})).standard_output);
  }
}

}  // namespace
}  // namespace lumivant
