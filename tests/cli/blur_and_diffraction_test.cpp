/*
 * Runs lumivant command lines through RunLine and holds their output against digits worked out
 * beforehand, for the blur disc of a background, the Airy disc and the marked f-number to set.
 * Most tests walk a table: a row gives the arguments and the expected result, and a loop runs it,
 * adding the option under test where the row leaves it out. Json asks for the JSON form of a run
 * and parses it, while printouts and CSV are compared as written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_line_run.h"

namespace lumivant {
namespace {

// lumivant blur, --diffraction and aperture --marked. The expected digits come from
// tools/derive_chart_cases.py (blur, least_blur, airy, settable_stop), worked in exact
// arithmetic.

nlohmann::ordered_json Json(Arguments arguments) {
  // The arguments come by value, so the format goes onto a copy and a caller can pass a row of a
  // const table.
  arguments.insert(arguments.end(), {"--format", "json"});
  const SubcommandResult result = RunLine(arguments);
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this function
  // must return one. After a failed run the parse still goes ahead, and output that is not JSON
  // makes it throw, which gtest also reports as a failure.
  EXPECT_EQ(result.status, 0) << result.standard_error;
  return nlohmann::ordered_json::parse(result.standard_output);
}

TEST(BlurTest, TheBackgroundsDiscAtAFiniteDistanceAndAtInfinity) {
  // Worked: 85 x 85 / (1.8 x (2000 - 85)) = 2.096026 mm is the disc at infinity, and a background
  // at 10 m scales it by (10 - 2) / 10 to 1.676821 mm. That is 57.8214 circles of .029 mm, and
  // 4.657835 percent of a frame 36 mm wide.
  const SubcommandResult text =
      RunLine({"blur", "85", "1.8", "2", "10", "--unit", "m", "--sensor", "full-frame"});
  ASSERT_EQ(text.status, 0) << text.standard_error;
  EXPECT_EQ(LinesOf(text.standard_output),
            (Lines{"", "                              LENS = 85 MILLIMETERS",
                   "                              APERTURE = 1.8 ",
                   "                              SUBJECT DIST. = 2 m",
                   "                              BACKGROUND DIST. = 10 m",
                   "                              CIRCLE OF CONFUSION = .029 MILLIMETERS",
                   "                              BLUR DISC = 1.676821 MILLIMETERS",
                   "                              IN CIRCLES OF CONFUSION = 57.8214 ",
                   "                              SHARE OF FRAME WIDTH = 4.657835 PERCENT"}));
  struct BlurCase {
    Arguments arguments;
    const char* json;
  };
  // ordered_json compares fields in their order, so a row pins the names, the order and the
  // absence of fields too: frame_percent stands only in the rows that give a sensor, and a
  // background at infinity is null.
  const BlurCase cases[] = {
      {{"blur", "85", "1.8", "2", "--unit", "m", "--sensor", "full-frame"},
       R"({"focal_length_mm": 85, "f_number": 1.8, "subject_distance": 2,
           "background_distance": null, "unit": "metres", "blur_mm": 2.096026, "coc_mm": 0.029,
           "blur_in_cocs": 72.27675, "frame_percent": 5.822294})"},
      // "inf" is infinity too; under the 2-minute rule the circle is its diameter at 50 mm.
      {{"blur", "50", "1.8", "1.5", "INF", "--unit", "m"},
       R"({"focal_length_mm": 50, "f_number": 1.8, "subject_distance": 1.5,
           "background_distance": null, "unit": "metres", "blur_mm": 0.9578544,
           "coc_mm": 0.02908882, "blur_in_cocs": 32.9286})"},
      // A foreground at half the subject's distance blurs as much as infinity.
      {{"blur", "50", "1.8", "1.5", "0.75", "--unit", "m"},
       R"({"focal_length_mm": 50, "f_number": 1.8, "subject_distance": 1.5,
           "background_distance": 0.75, "unit": "metres", "blur_mm": 0.9578544,
           "coc_mm": 0.02908882, "blur_in_cocs": 32.9286})"},
      {{"blur", "200", "2.8", "10", "30", "--unit", "m", "--sensor", "APS-H"},
       R"({"focal_length_mm": 200, "f_number": 2.8, "subject_distance": 10,
           "background_distance": 30, "unit": "metres", "blur_mm": 0.9718173, "coc_mm": 0.023,
           "blur_in_cocs": 42.25293, "frame_percent": 3.386123})"},
  };
  for (const BlurCase& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(Json(c.arguments), nlohmann::ordered_json::parse(c.json));
  }
  // Compared whole and not line by line, so that the \r\n ends count. Infinity is an empty field,
  // and without a sensor there is no column for the share of the frame.
  const SubcommandResult csv = RunLine({"blur", "50", "1.8", "1.5", "--unit", "m", "--format=csv"});
  EXPECT_EQ(csv.standard_output,
            "focal_length_mm,f_number,subject_distance,background_distance,unit,blur_mm,coc_mm,"
            "blur_in_cocs\r\n50,1.8,1.5,,metres,.9578544,2.908882E-02,32.9286\r\n");
}

// The f-number with the least total blur of defocus and diffraction, and the Airy disc at the
// required f-number, for a macro range and a landscape range.
TEST(DiffractionTest, TheBestFNumberForAMacroAndALandscapeRange) {
  struct BestCase {
    Arguments arguments;
    // airy is the disc at the required f-number, not at the best one; blur is the total at the
    // best one.
    double required, best, blur, airy;
    bool limited;
  };
  // The disc grows by 0.001342 mm per f-number: 37.07821 gives 0.04975895 mm, over the 0.03 mm
  // circle, so limited is true. At the best f-number defocus and diffraction are equal and add as
  // squares: 0.001342 x 35.27039 x sqrt(2) = 0.06693877 mm. The last two rows share best and blur
  // because these do not depend on the circle.
  const BestCase cases[] = {
      {{"aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.03"},
       37.07821,
       35.27039,
       0.06693877,
       0.04975895,
       true},
      {{"aperture", "24", "1", "1000", "--unit", "m"},
       20.60585,
       14.73082,
       0.02795725,
       0.02765305,
       true},
      {{"aperture", "24", "1", "1000", "--unit", "m", "--coc", "0.029"},
       9.921104,
       14.73082,
       0.02795725,
       0.01331412,
       false},
  };
  for (const BestCase& c : cases) {
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments[2] + " " + c.arguments[3]);
    Arguments arguments = c.arguments;
    arguments.push_back("--diffraction");
    const nlohmann::ordered_json object = Json(arguments);
    // Exact equality of doubles works here because the JSON holds the rounded decimal digits,
    // which parse to the same double as the literal in the table.
    EXPECT_EQ(object["required_aperture"], c.required);
    EXPECT_EQ(object["best_f_number"], c.best);
    EXPECT_EQ(object["best_blur_mm"], c.blur);
    EXPECT_EQ(object["airy_disc_mm"], c.airy);
    EXPECT_EQ(object["diffraction_limited"], c.limited);
  }
  const Lines text = LinesOf(
      RunLine({"aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.03", "--diffraction"})
          .standard_output);
  EXPECT_EQ(Lines(text.end() - 3, text.end()),
            (Lines{"the Airy disc there is 4.975895E-02 millimeters, diffraction-limited",
                   "the least total blur of defocus and diffraction is at f/ 35.27039 ",
                   "where the total blur is 6.693877E-02 millimeters"}));
  // Without the option the result is as before.
  EXPECT_FALSE(Json({"aperture", "100", "0.29", "0.31", "--unit", "m"}).contains("best_f_number"));
}

// dof and card: each row's Airy disc and whether it passes the circle; one line names the
// first such aperture.
TEST(DiffractionTest, TheChartsRowsAndTheLineThatNamesTheFirstLimitedAperture) {
  // Eight rows, from f/2.8 to f/32. f/16 has a disc of 0.021472 mm, inside the 0.029 mm circle,
  // and f/22.62742 has 0.03036599 mm, the first to pass it.
  const Arguments chart = {"dof",    "50", "2.8",      "32",         "3",
                           "--unit", "m",  "--sensor", "full-frame", "--diffraction"};
  const Lines text = LinesOf(RunLine(chart).standard_output);
  ASSERT_GT(text.size(), 3u);
  EXPECT_EQ(text[3], "                              DIFFRACTION-LIMITED FROM F/ 22.62742 ");
  // At f/8 the disc is 0.010736 mm, so no row passes the circle and the line names the last
  // aperture instead.
  const Lines sharp = LinesOf(
      RunLine({"dof", "50", "2.8", "8", "3", "--unit", "m", "--coc", "0.029", "--diffraction"})
          .standard_output);
  EXPECT_EQ(sharp[3], "                              NOT DIFFRACTION-LIMITED UP TO F/ 8 ");
  Arguments json = chart;
  json.insert(json.end(), {"--format", "json"});
  const nlohmann::json object = nlohmann::json::parse(RunLine(json).standard_output);
  std::vector<double> discs;
  std::vector<bool> limited;
  for (const auto& row : object["rows"]) {
    discs.push_back(row["airy_disc_mm"]);
    limited.push_back(row["diffraction_limited"]);
  }
  EXPECT_EQ(discs, (std::vector<double>{0.0037576, 0.005368, 0.007591498, 0.010736, 0.015183,
                                        0.021472, 0.03036599, 0.042944}));
  EXPECT_EQ(limited, (std::vector<bool>{false, false, false, false, false, false, true, true}));
  // A disc as wide as the circle blurs no more than it: f/16's 0.021472 mm.
  const nlohmann::json even =
      nlohmann::json::parse(RunLine({"dof", "50", "16", "16", "3", "--unit", "m", "--coc",
                                     "0.021472", "--diffraction", "--format", "json"})
                                .standard_output);
  // Circle and disc are the same number here, which pins the comparison as strictly greater.
  EXPECT_EQ(even["rows"][0]["airy_disc_mm"], 0.021472);
  EXPECT_EQ(even["rows"][0]["diffraction_limited"], false);
  Arguments card = {"card",     "50",         "2.8",           "32",       "3",  "5", "--unit", "m",
                    "--sensor", "full-frame", "--diffraction", "--format", "csv"};
  const Lines lines = LinesOf(RunLine(card).standard_output);
  // A header and two distances of eight apertures: 1 + 2 x 8. The check is fatal because the lines
  // below index up to 16.
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_TRUE(lines[0].ends_with(",coc_mm,airy_disc_mm,diffraction_limited"));
  // The far limit is an empty field: the focus at 5 m lies beyond the hyperfocal distance, 50 x 50
  // / (0.029 x 32) = 2693.966 mm.
  EXPECT_EQ(lines[16], "5,metres,32,1.7507,,2.693966,50,.029,.042944,true");
}

// aperture --marked: the marked third stop to set, at and between marked values.
TEST(DiffractionTest, TheMarkedStopToSet) {
  struct MarkedCase {
    Arguments arguments;
    const char* line;
    // Empty where no marked value is small enough an opening; the JSON then holds null.
    std::optional<double> stop;
  };
  // The stop is the next marked value up from the required f-number, never one below it: 37.07821
  // goes to 40, 20.60585 to 22 and 9.921104 to 10. A circle of 0.001 mm, a thirtieth of 0.03,
  // needs thirty times the f-number, about 1112, which is past 128.
  const MarkedCase cases[] = {
      {{"aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.03"},
       "the marked third stop to set is f/ 40 ",
       40},
      {{"aperture", "24", "1", "1000", "--unit", "m"},
       "the marked third stop to set is f/ 22 ",
       22},
      {{"aperture", "24", "1", "1000", "--unit", "m", "--coc", "0.029"},
       "the marked third stop to set is f/ 10 ",
       10},
      {{"aperture", "100", "0.29", "0.31", "--unit", "m", "--coc", "0.001"},
       "no marked third stop is that small; they end at f/ 128",
       std::nullopt},
  };
  for (const MarkedCase& c : cases) {
    SCOPED_TRACE(c.line);
    Arguments arguments = c.arguments;
    arguments.push_back("--marked");
    EXPECT_EQ(LinesOf(RunLine(arguments).standard_output).back(), c.line);
    const nlohmann::ordered_json object = Json(arguments);
    if (c.stop) {
      EXPECT_EQ(object["set_f_number"], *c.stop);
    } else {
      EXPECT_EQ(object["set_f_number"], nullptr);
    }
  }
}

}  // namespace
}  // namespace lumivant
