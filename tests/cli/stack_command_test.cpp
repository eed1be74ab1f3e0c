/*
 * Runs the stack subcommand through RunLine and holds its text, CSV and JSON against expected
 * digits, then checks its refusals and what --diffraction adds. The stack of a 50 mm lens at f/8
 * from 60 inches recurs in all three formats, so the same frames show how each one writes a
 * missing step and a far limit at infinity. The numbers are compared as printed, so a change in
 * rounding or layout fails these tests as surely as a change in the optics. Refused values are
 * paired with accepted ones at the edges of the frame count and of the overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/subcommands.h"

namespace lumivant {
namespace {

// lumivant stack in its formats, and what it refuses. The expected digits come from
// tools/derive_chart_cases.py (thin_stack).

const std::string kRule(80, '-');

// The hyperfocal distance is f x f / (N x c) + f: 2500 / (8 x 0.02908882) + 50 is about 10793 mm,
// or 424.92 inches. A frame begins where the sharpness of the one before ends, except the last,
// which is focused at the hyperfocal distance and is sharp from half of it, 212.4598, to infinity.
// STEP is the distance between neighbouring focus settings, so the first row has none.
TEST(StackCommandTest, TheFramesAsAnEightyColumnTable) {
  const SubcommandResult result = RunLine({"stack", "50", "8", "60"});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  // Without --coc or --sensor, the circle of the 2-minute rule, named.
  EXPECT_EQ(
      LinesOf(result.standard_output),
      (Lines{"", "                              LENS = 50 MILLIMETERS",
             "                              APERTURE = 8 ",
             "                              CIRCLE OF CONFUSION = 2.908882E-02 MILLIMETERS",
             "                              (2 MINUTES OF ARC AT THE LENS)",
             "                              MODEL = THIN LENS",
             "                              OVERLAP = 0 PERCENT",
             "                              HYPERFOCAL DIST. = 424.9196 inches",
             " FRAME         FOCUS AT      SHARP FROM    SHARP TO      STEP", kRule,
             " 1             69.59328      60            82.83809                   inches",
             " 2             102.5347      82.83809      134.5199      32.94144     inches",
             " 3             196.3398      134.5199      363.296       93.80507     inches",
             " 4             424.9196      212.4598      INFINITY      228.5798     inches"}));
  // With a circle, its diameter alone; --thin-lens changes nothing.
  const Arguments circle = {"stack", "100", "5.6", "0.2", "0.21", "--unit", "m", "--coc", "0.03"};
  const SubcommandResult given = RunLine(circle);
  const Lines lines = LinesOf(given.standard_output);
  // A given circle drops the line about the 2-minute rule, so the heading takes nine lines instead
  // of ten: lines[8] is the rule, lines[9] the first frame and lines.back() the fourteenth.
  ASSERT_EQ(lines.size(), 9u + 14u);
  EXPECT_EQ(lines[3], "                              CIRCLE OF CONFUSION = .03 MILLIMETERS");
  EXPECT_EQ(lines[4], "                              MODEL = THIN LENS");
  // 10000 / (5.6 x 0.03) + 100 is 59623.81 mm, shown in the unit asked for.
  EXPECT_EQ(lines[6], "                              HYPERFOCAL DIST. = 59.62381 m");
  EXPECT_EQ(lines[9], " 1             .2003371      .2            .2006754                   m");
  EXPECT_EQ(lines.back(),
            " 14            .2097329      .2093469      .2101202      7.69162E-04  m");
  Arguments thin = circle;
  thin.push_back("--thin-lens");
  EXPECT_EQ(RunLine(thin).standard_output, given.standard_output);
}

// Below 0.1 m every number is written with an exponent; each row stays one line of at most 79
// characters, so that the printer never breaks it.
TEST(StackCommandTest, ARowIsOneLineHoweverItsNumbersAreWritten) {
  // The range runs from 61 mm to 61.01 mm, just beyond the focal length of 60 mm, so it is
  // accepted while its distances stay below 0.1 m.
  const SubcommandResult result =
      RunLine({"stack", "60", "2.8", "0.061", "0.06101", "--unit", "m", "--coc", "0.03"});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  const Lines lines = LinesOf(result.standard_output);
  const auto rule = std::find(lines.begin(), lines.end(), kRule);
  ASSERT_NE(rule, lines.end());
  const Lines rows(rule + 1, lines.end());
  // More than two rows are needed so that rows with a step are checked too; the first has none.
  ASSERT_GT(rows.size(), 2u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    const std::string frame = " " + std::to_string(i + 1);
    // The first 14 characters may hold only a blank, the frame number and padding. The rest of a
    // broken row would not begin like this.
    EXPECT_EQ(rows[i].substr(0, 14), frame + std::string(14 - frame.size(), ' '));
    EXPECT_TRUE(rows[i].ends_with(" m"));
    EXPECT_LT(rows[i].size(), 80u);
    // Makes sure that the row really has an exponent, without which the width check would prove
    // little.
    EXPECT_NE(rows[i].find("E-02"), std::string::npos);
  }
}

TEST(StackCommandTest, CsvAndJson) {
  // In CSV a missing value is an empty field: the step of frame 1, and the far limit of frame 4,
  // where the table prints INFINITY.
  const SubcommandResult csv = RunLine({"stack", "50", "8", "60", "--format", "csv"});
  EXPECT_EQ(LinesOf(csv.standard_output),
            (Lines{"frame,focus_distance,near_limit,far_limit,unit,model,focal_length_mm,f_number,"
                   "overlap_percent,step",
                   "1,69.59328,60,82.83809,inches,thin-lens,50,8,0,",
                   "2,102.5347,82.83809,134.5199,inches,thin-lens,50,8,0,32.94144",
                   "3,196.3398,134.5199,363.296,inches,thin-lens,50,8,0,93.80507",
                   "4,424.9196,212.4598,,inches,thin-lens,50,8,0,228.5798"}));

  // The full-frame sensor stands for a circle of 0.029 mm, so the hyperfocal distance is 10000 /
  // (8 x 0.029) + 100 = 43203.45 mm.
  const SubcommandResult json = RunLine({"stack", "100", "8", "0.5", "1", "--unit", "m", "--sensor",
                                         "full-frame", "--overlap", "20", "--format=json"});
  ASSERT_EQ(json.status, 0) << json.standard_error;
  // ordered_json keeps the keys in the order of the text. Plain json would sort them, and the
  // comparison of keys below would say nothing about the output.
  const nlohmann::ordered_json object = nlohmann::ordered_json::parse(json.standard_output);
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  EXPECT_EQ(keys,
            (std::vector<std::string>{"unit", "hyperfocal_distance", "coc_mm", "model",
                                      "focal_length_mm", "f_number", "overlap_percent", "frames"}));
  EXPECT_EQ(object["unit"], "metres");
  // The number is parsed as a double, so this holds only if the output has these very digits; a
  // single widened to double would differ.
  EXPECT_EQ(object["hyperfocal_distance"], 43.20345);
  EXPECT_EQ(object["coc_mm"], 0.029);
  EXPECT_EQ(object["model"], "thin-lens");
  EXPECT_EQ(object["focal_length_mm"], 100);
  EXPECT_EQ(object["f_number"], 8);
  EXPECT_EQ(object["overlap_percent"], 20);
  const auto& frames = object["frames"];
  ASSERT_EQ(frames.size(), 32u);
  EXPECT_EQ(frames.front(), nlohmann::ordered_json::parse(R"({"frame": 1,
      "focus_distance": 0.5046944, "near_limit": 0.5, "far_limit": 0.5094779, "step": null})"));
  // Frames go on until one covers FAR: the last is sharp to 1.024001 m, past the 1 m asked for.
  EXPECT_EQ(frames.back(), nlohmann::ordered_json::parse(R"({"frame": 32,
      "focus_distance": 1.002559, "near_limit": 0.9819968, "far_limit": 1.024001,
      "step": 0.03270566})"));
  const nlohmann::json to_infinity = nlohmann::json::parse(
      RunLine({"stack", "50", "8", "60", "--format", "json"}).standard_output);
  // The key stays in the object as null when the circle comes from the 2-minute rule and not from
  // --coc or --sensor.
  EXPECT_EQ(to_infinity["coc_mm"], nullptr);
  EXPECT_EQ(to_infinity["frames"].back()["far_limit"], nullptr);
}

// The range's frames are at most 1000; the refusal says how many it needs.
TEST(StackCommandTest, Refusals) {
  struct RefusalCase {
    Arguments arguments;
    // The refusal quotes the argument as typed, "0.02" and not the ".02" that the program prints
    // for such a number.
    const char* first_error_line;
  };
  // NEAR equal to FAR and NEAR equal to the focal length are refused just like values on the wrong
  // side. 0.2332 m needs 1001 frames, one too many, while 0.2333 m is taken further below. The
  // message gives 34658 in full, but above 100000 it says only "more than".
  const RefusalCase cases[] = {
      {{"stack", "50", "8", "240", "60"}, "lumivant stack: NEAR \"240\" is not below FAR \"60\""},
      {{"stack", "50", "8", "60", "60"}, "lumivant stack: NEAR \"60\" is not below FAR \"60\""},
      {{"stack", "0", "8", "60"}, "lumivant stack: FOCAL \"0\": not above 0"},
      {{"stack", "50", "-8", "60"}, "lumivant stack: F-NUMBER \"-8\": not above 0"},
      {{"stack", "50", "0", "60"}, "lumivant stack: F-NUMBER \"0\": not above 0"},
      {{"stack", "50", "8", "0"}, "lumivant stack: NEAR \"0\": not above 0"},
      {{"stack", "50", "8", "60", "-1"}, "lumivant stack: FAR \"-1\": not above 0"},
      // At or inside the focal length no lens focuses.
      {{"stack", "100", "2.8", "0.02", "0.021", "--unit", "m"},
       "lumivant stack: NEAR \"0.02\": not beyond the focal length of 100 mm, where no lens can "
       "focus"},
      {{"stack", "100", "2.8", "100", "200", "--unit", "mm"},
       "lumivant stack: NEAR \"100\": not beyond the focal length of 100 mm, where no lens can "
       "focus"},
      {{"stack", "100", "2.8", "0.2332", "--unit", "m", "--coc", "0.01"},
       "lumivant stack: the range needs 1001 frames; at most 1000"},
      {{"stack", "100", "1", "0.2", "--unit", "m", "--coc", "0.001"},
       "lumivant stack: the range needs 34658 frames; at most 1000"},
      {{"stack", "100", "1", "0.2", "--unit", "m", "--coc", "0.0001"},
       "lumivant stack: the range needs more than 100000 frames; at most 1000"},
      {{"stack", "50", "8", "60", "--overlap", "91"},
       "lumivant stack: --overlap \"91\": not from 0 to 90 per cent"},
      {{"stack", "50", "8", "60", "--overlap", "-1"},
       "lumivant stack: --overlap \"-1\": not from 0 to 90 per cent"},
      {{"stack", "50", "8", "60", "--overlap", "x"},
       "lumivant stack: --overlap \"x\": not a number (Redo from start)"},
      {{"stack", "50", "8"}, "lumivant stack: expects FOCAL F-NUMBER NEAR [FAR]"},
      {{"stack", "50", "8", "1", "2", "3"}, "lumivant stack: unexpected argument \"3\""},
      {{"stack", "50", "8", "60", "--format", "svg", "--printer"},
       "lumivant stack: --printer prints text only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    ExpectRefused(c.arguments, 2, c.first_error_line);
  }
  // Exactly 1000 frames are taken, and the overlap's ends.
  EXPECT_EQ(
      RunLine({"stack", "100", "2.8", "0.2333", "--unit", "m", "--coc", "0.01", "--format", "csv"})
          .status,
      0);
  // Both ends belong to the range, against 91 and -1 in the table above.
  EXPECT_EQ(RunLine({"stack", "50", "8", "60", "--overlap", "90"}).status, 0);
  EXPECT_EQ(RunLine({"stack", "50", "8", "60", "--overlap", "0"}).status, 0);
}

// --diffraction: the Airy disc at the f-number, 0.001342 N mm, and a line where it is larger
// than the circle.
TEST(StackCommandTest, Diffraction) {
  // 0.001342 x 8 is 0.010736 mm, smaller than the circle of 0.03 mm, so the text says nothing of
  // diffraction although the option was given.
  const Arguments sharp = {"stack",  "100", "8",     "0.5",  "1",
                           "--unit", "m",   "--coc", "0.03", "--diffraction"};
  const SubcommandResult text = RunLine(sharp);
  EXPECT_EQ(text.standard_output.find("DIFFRACTION"), std::string::npos);
  Arguments csv = sharp;
  csv.insert(csv.end(), {"--format", "csv"});
  const Lines lines = LinesOf(RunLine(csv).standard_output);
  EXPECT_TRUE(lines[0].ends_with(",step,airy_disc_mm,diffraction_limited"));
  // The end of frame 1 reads overlap 0, empty step, Airy disc, flag. CSV gives the disc even where
  // it is smaller than the circle.
  EXPECT_TRUE(lines[1].ends_with(",0,,.010736,false")) << lines[1];

  // At f/32 the disc is 0.001342 x 32 = 0.042944 mm, larger than the same circle.
  const Arguments soft = {"stack",  "100", "32",    "0.5",  "1",
                          "--unit", "m",   "--coc", "0.03", "--diffraction"};
  const Lines soft_lines = LinesOf(RunLine(soft).standard_output);
  // The two extra lines come after the hyperfocal distance at lines[6] and before the table, so
  // lines[8] must exist.
  ASSERT_GT(soft_lines.size(), 9u);
  EXPECT_EQ(soft_lines[7], "                              DIFFRACTION-LIMITED");
  EXPECT_EQ(soft_lines[8], "                              AIRY DISC = .042944 MILLIMETERS");
  Arguments json = soft;
  json.insert(json.end(), {"--format", "json"});
  const nlohmann::json object = nlohmann::json::parse(RunLine(json).standard_output);
  EXPECT_EQ(object["airy_disc_mm"], 0.042944);
  EXPECT_EQ(object["diffraction_limited"], true);
  // Without --diffraction, neither.
  const nlohmann::json plain = nlohmann::json::parse(
      RunLine({"stack", "100", "32", "0.5", "1", "--unit", "m", "--format", "json"})
          .standard_output);
  // The key is left out altogether, unlike coc_mm, which is null when no circle was given.
  EXPECT_FALSE(plain.contains("airy_disc_mm"));
}

}  // namespace
}  // namespace lumivant
