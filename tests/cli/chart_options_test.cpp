/*
 * Checks how the dof and aperture subcommands take their unit, circle, stop and format options,
 * from the arguments to the printed result. One test goes through command lines that must be
 * refused, with their exit status and first error line; the others run valid lines through RunLine
 * and compare the text chart, the JSON fields, the CSV rows or the SVG. The same distances are
 * given in several units, so that a slip in converting to or from inches shows up as a changed
 * digit.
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

// --unit, --coc, --stops and --format svg of the dof and aperture subcommands, as a command
// line gives them. The expected digits come from tools/derive_chart_cases.py.

nlohmann::json Json(const Arguments& arguments) {
  // The parameter is a const reference, so the format is added to a copy.
  Arguments with_format = arguments;
  with_format.insert(with_format.end(), {"--format", "json"});
  const SubcommandResult result = RunLine(with_format);
  EXPECT_EQ(result.status, 0) << result.standard_error;
  // Plain json does not keep the order of the fields, so tests built on this look them up by name;
  // the CSV headers below are what pins an order.
  return nlohmann::json::parse(result.standard_output);
}

TEST(ChartOptionsTest, RefusalsAndFaults) {
  struct RefusalCase {
    Arguments arguments;
    // 2 for a command line that is refused as written, 1 for one that reads well but fails in the
    // arithmetic. 1E38 feet still fits a single, but twelve times that in inches is beyond its
    // largest value, about 3.4E38.
    int status;
    const char* first_error_line;
  };
  // Options are given both as two words and with an equals sign, and the message quotes the value
  // as typed. --stops and the svg format belong to dof, so aperture must refuse them as unknown.
  const RefusalCase cases[] = {
      {{"dof", "50", "1.8", "22", "3", "--unit", "yd"},
       2,
       "lumivant dof: unknown unit \"yd\" (in, ft, m, cm or mm, or inches, feet, metres ... in "
       "words)"},
      {{"aperture", "50", "1", "2", "--unit=Yards"},
       2,
       "lumivant aperture: unknown unit \"Yards\" (in, ft, m, cm or mm, or inches, feet, metres "
       "... in words)"},
      {{"dof", "50", "1.8", "22", "120", "--feet", "--unit", "in"},
       2,
       "lumivant dof: --feet and --unit cannot be given together"},
      {{"dof", "50", "1.8", "22", "120", "--coc", "0"},
       2,
       "lumivant dof: --coc \"0\": not above 0"},
      {{"aperture", "50", "60", "120", "--coc", "-.03"},
       2,
       "lumivant aperture: --coc \"-.03\": not above 0"},
      {{"dof", "50", "1.8", "22", "120", "--coc", "thin"},
       2,
       "lumivant dof: --coc \"thin\": not a number (Redo from start)"},
      {{"dof", "50", "1.8", "22", "120", "--stops", "4"},
       2,
       "lumivant dof: --stops \"4\": not 1, 2 or 3"},
      {{"dof", "50", "1.8", "22", "120", "--stops=1.5"},
       2,
       "lumivant dof: --stops \"1.5\": not 1, 2 or 3"},
      {{"aperture", "50", "60", "120", "--stops", "3"},
       2,
       "lumivant aperture: unknown option \"--stops\""},
      {{"aperture", "50", "60", "120", "--format", "svg"},
       2,
       "lumivant aperture: unknown format \"svg\" (text, csv or json)"},
      {{"dof", "50", "1.8", "22", "120", "--format", "svg", "--printer"},
       2,
       "lumivant dof: --printer prints text only"},
      // A distance beyond the single range in inches.
      {{"aperture", "50", "1E38", "2E38", "--unit", "ft"}, 1, "lumivant aperture: Overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, c.status, c.first_error_line);
  }
}

TEST(ChartOptionsTest, TheChartInAUnitWithACircleAndThirdStops) {
  // Worked for f/2.8: with the circle of the 2-minute rule, 0.02908882 mm at 50 mm, the hyperfocal
  // distance is 2500 / (0.02908882 x 2.8) = 30694.16 mm. The near limit is then 30.69416 x 3 /
  // (30.69416 + 3) = 2.732892 m, and the far limit divides by the difference instead, giving
  // 3.324978 m.
  const SubcommandResult metres = RunLine({"dof", "50", "2.8", "4", "3", "--unit", "m"});
  ASSERT_EQ(metres.status, 0);
  EXPECT_EQ(LinesOf(metres.standard_output),
            (Lines{"", "                              LENS = 50 MILLIMETERS",
                   " FOC. DIST.    APERTURE      NEAR LIMIT    FAR LIMIT     HYPERFOCAL DIST.",
                   std::string(80, '-'),
                   " 3 m           2.8           2.732892      3.324978      30.69416 m",
                   " 3 m           4             2.632442      3.486857      21.48591 m"}));

  // A circle given by hand gets a line of its own right after the lens.
  const SubcommandResult circle = RunLine({"dof", "50", "16", "16", "120", "--coc=.03"});
  EXPECT_EQ(LinesOf(circle.standard_output)[2],
            "                              CIRCLE OF CONFUSION = .03 MILLIMETERS");

  // The first row is the aperture as given, 2.8, and the rest follow the series of third stops,
  // each 2^(1/6) times the one before: 3.174802, 3.563595, 4. The rows run one step past 8, to
  // 8.979696.
  const nlohmann::json thirds = Json({"dof", "50", "2.8", "8", "120", "--stops", "3"});
  std::vector<double> apertures;
  for (const auto& row : thirds["rows"]) apertures.push_back(row["aperture"]);
  EXPECT_EQ(apertures, (std::vector<double>{2.8, 3.174802, 3.563595, 4, 4.489848, 5.039684,
                                            5.656854, 6.349604, 7.12719, 8, 8.979696}));
}

TEST(ChartOptionsTest, JsonAndCsvNameTheUnitAndTheCircle) {
  struct FieldCase {
    Arguments arguments;
    const char* unit;
    // Held as json so that a row can expect either a number or null, which stands for the 2-minute
    // rule.
    nlohmann::json coc_mm;
    nlohmann::json focus_distance;
  };
  // --feet still reads the distance in inches and reports it in feet, 120 as 10, while --unit ft
  // reads 10 as feet already. For aperture the focus is 2 x near x far / (near + far): 2 x 60 x
  // 120 / 180 = 80.
  const FieldCase cases[] = {
      {{"dof", "50", "1.8", "22", "120"}, "inches", nullptr, 120},
      {{"dof", "50", "1.8", "22", "120", "--feet"}, "feet", nullptr, 10},
      {{"dof", "50", "1.8", "22", "10", "--unit", "ft"}, "feet", nullptr, 10},
      {{"dof", "50", "1.8", "22", "300", "--unit", "cm", "--coc", ".02"}, "centimetres", 0.02, 300},
      {{"dof", "50", "1.8", "22", "3000", "--unit", "mm"}, "millimetres", nullptr, 3000},
      {{"aperture", "50", "1.5", "3", "--unit", "m"}, "metres", nullptr, 2},
      {{"aperture", "50", "60", "120", "--coc", ".03"}, "inches", 0.03, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const nlohmann::json json = Json(c.arguments);
    EXPECT_EQ(json["unit"], c.unit);
    EXPECT_EQ(json["coc_mm"], c.coc_mm);
    EXPECT_EQ(json["focus_distance"], c.focus_distance);
  }

  const nlohmann::json metres = Json({"aperture", "50", "1.5", "3", "--unit", "m", "--coc", ".03"});
  EXPECT_EQ(metres["desired_near_limit"], 1.5);
  EXPECT_EQ(metres["desired_far_limit"], 3);
  EXPECT_EQ(metres["focal_length_in"], 1.968504);  // the lens keeps its inches
  // Worked in millimetres: 2500 x (3000 - 1500) / (2 x .03 x 1500 x 3000) = 13.88889.
  EXPECT_EQ(metres["required_aperture"], 13.88889);

  // CSV keeps its columns, the unit in words, and adds the focal length in that unit and the
  // circle after them.
  const SubcommandResult csv =
      RunLine({"aperture", "50", "1.5", "3", "--unit", "m", "--coc", ".03", "--format", "csv"});
  EXPECT_EQ(LinesOf(csv.standard_output),
            (Lines{"focal_length_mm,desired_near_limit,desired_far_limit,focal_length_in,"
                   "focus_distance,required_aperture,unit,focal_length,coc_mm",
                   "50,1.5,3,1.968504,2,13.88889,metres,.05,.03"}));
  const SubcommandResult rows =
      RunLine({"dof", "50", "2.8", "4", "3", "--unit", "m", "--coc", ".02", "--format", "csv"});
  EXPECT_EQ(LinesOf(rows.standard_output),
            (Lines{"focus_distance,unit,aperture,near_limit,far_limit,hyperfocal_distance,"
                   "focal_length_mm,coc_mm",
                   "3,metres,2.8,2.811095,3.216123,44.64286,50,.02",
                   "3,metres,4,2.737226,3.318584,31.25,50,.02"}));
  // Under the two-minute rule the circle is an empty field; the focal length follows the unit.
  struct FocalCase {
    Arguments arguments;
    // The lines after the header; each case prints a single one.
    Lines lines;
  };
  // The last field is empty for want of a given circle, and the one before it is the 50 mm lens in
  // the row's unit: 1.968504 / 12 = .164042 feet. 60 to 120 inches and 5 to 10 feet are the same
  // range, so both need f/ 14.09837, as the centimetre and millimetre rows agree on 14.32394.
  const FocalCase focal_cases[] = {
      {{"aperture", "50", "60", "120"}, {"50,60,120,1.968504,80,14.09837,inches,1.968504,"}},
      {{"aperture", "50", "5", "10", "--unit", "ft"},
       {"50,5,10,1.968504,6.666667,14.09837,feet,.164042,"}},
      {{"aperture", "50", "150", "300", "--unit", "cm"},
       {"50,150,300,1.968504,200,14.32394,centimetres,5,"}},
      {{"aperture", "50", "1500", "3000", "--unit", "mm"},
       {"50,1500,3000,1.968504,2000,14.32394,millimetres,50,"}},
      {{"dof", "50", "16", "16", "120"}, {"120,inches,16,76.55788,277.4191,211.4755,50,"}},
  };
  for (const FocalCase& c : focal_cases) {
    SCOPED_TRACE(c.arguments.back());
    Arguments arguments = c.arguments;
    arguments.insert(arguments.end(), {"--format", "csv"});
    const Lines lines = LinesOf(RunLine(arguments).standard_output);
    // The header is skipped, since the two subcommands have different columns.
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.lines);
  }
}

TEST(ChartOptionsTest, TheRequiredApertureInAUnit) {
  // The sentences spell the unit out, where the chart of dof abbreviates it.
  const SubcommandResult result = RunLine({"aperture", "50", "150", "300", "--unit", "cm"});
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(LinesOf(result.standard_output),
            (Lines{"", "For a desired near depth of field limit of 150 centimeters",
                   "and a desired far depth of field limit of 300 centimeters",
                   "with your 50 millimeter lens, you must focus on a point",
                   "that is 200 centimeters away and you must use as your aperture",
                   "setting f/ 14.32394 "}));
}

TEST(ChartOptionsTest, TheChartAsAPicture) {
  // Checks that the command line delivers a whole picture and nothing on the error stream. One
  // band's title stands for the content: its limits are those of f/1.8 at 3 m, with the unit in
  // its short form.
  const SubcommandResult svg =
      RunLine({"dof", "50", "1.8", "22", "3", "--unit", "m", "--format", "svg"});
  ASSERT_EQ(svg.status, 0);
  EXPECT_EQ(svg.standard_error, "");
  EXPECT_TRUE(svg.standard_output.starts_with("<?xml version=\"1.0\""));
  EXPECT_NE(svg.standard_output.find("<title>f/1.8: 2.822648 to 3.201133 m</title>"),
            std::string::npos);
  EXPECT_TRUE(svg.standard_output.ends_with("</svg>\n"));
}

}  // namespace
}  // namespace lumivant
