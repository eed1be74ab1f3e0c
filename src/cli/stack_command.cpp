/*
 * Works out a focus stack, the run of frames whose zones of sharpness meet from a near distance
 * outward, and turns it into paper text, structured records or a picture. FocusStack reads and
 * checks the arguments, fills a FocusStackValues, has PlanFocusStack find the frames and refuses a
 * plan that is too long. The filled values then go either to FocusStackSvg alone, or to both
 * StackPrinterCopy and StackReport, which convert the distances to the chosen unit as they write
 * them. FocusStackCommand hands out the table entry through which FocusStack is run.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "cli/argument_readers.h"
#include "cli/chart_svg.h"
#include "cli/command_table.h"
#include "console/format_number.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/diffraction.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/focus_stack.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

// More frames than anyone takes by hand, and more than a page holds.
constexpr std::uint64_t kMostFrames = 1000;
// How far the frames are counted for the refusal's message.
constexpr std::uint64_t kMostCounted = 100000;

constexpr std::string_view kFocusStackPrintoutTitle = "LUMIVANT focus stack";

// A number as a row writes it, in a column of its own: its digits and a blank, then blanks to
// the next print zone, so that a row stays one line however its numbers are written.
Item Column(std::string text) {
  // The max keeps resize from cutting: a text of 9 characters is filled up to 14, while one of 16
  // stays whole and moves the rest of its row 2 places right. SameLine then lets the next item
  // follow directly, with no jump to a zone.
  text.resize(std::max<std::size_t>(text.size(), 14), ' ');
  return {text, SameLine};
}

Item NumberColumn(float value) {
  // The added blank matters when the number's text fills 14 places or more: Column pads nothing
  // then, and two neighbouring numbers would otherwise run together.
  return Column(FormatNumber(value) + " ");
}

// Builds the paper form as statements in print order: head lines, column titles, a rule, then one
// line per frame. The diffraction flag adds lines only when the disc also exceeds the circle,
// whereas StackReport writes its diffraction fields whenever the flag is set.
std::vector<Statement> StackPrinterCopy(const FocusStackValues& stack, bool diffraction) {
  const DistanceUnit unit = stack.Unit;
  const std::string UnitsLabel(ChartUnitLabel(unit));
  // The diameter in use: the given circle, or the one that follows from the focal length when
  // CircleOfConfusionMm is empty. The test below looks at the optional itself, since the diameter
  // no longer tells which of the two it was.
  const float circle = CircleOfConfusionDiameterMm(stack.CircleOfConfusionMm, stack.FocalLengthMm);
  // An empty line first, as every printout of the program begins.
  std::vector<Statement> copy = {{{"", EndLine}},
                                 ChartHeadLine("LENS", stack.FocalLengthMm, "MILLIMETERS"),
                                 ChartHeadLine("APERTURE", stack.Aperture, ""),
                                 ChartHeadLine("CIRCLE OF CONFUSION", circle, "MILLIMETERS")};
  if (!stack.CircleOfConfusionMm) {
    copy.push_back({{"", NextZone}, {"", NextZone}, {"  (2 MINUTES OF ARC AT THE LENS)", EndLine}});
  }
  copy.push_back({{"", NextZone}, {"", NextZone}, {"  MODEL = THIN LENS", EndLine}});
  copy.push_back(ChartHeadLine("OVERLAP", stack.OverlapPercent, "PERCENT"));
  copy.push_back(ChartHeadLine("HYPERFOCAL DIST.", DistanceInUnit(stack.HyperfocalDistance, unit),
                               UnitsLabel));
  // By the formula in the help, f/32 gives a disc of about 0.0429 mm, which exceeds a circle of
  // 0.03 mm and prints these lines; f/8 gives about 0.0107 mm and prints nothing.
  if (diffraction && DiffractionLimited(stack.Aperture, circle)) {
    // Two lines, so that the disc's number, however it is written, stays on its line.
    copy.push_back({{"", NextZone}, {"", NextZone}, {"  DIFFRACTION-LIMITED", EndLine}});
    copy.push_back(ChartHeadLine("AIRY DISC", AiryDiscMm(stack.Aperture), "MILLIMETERS"));
  }
  // The titles move by print zones while the rows are padded to 14 by Column, so the two line up
  // only as long as both use the same width.
  copy.push_back({{" FRAME", NextZone},
                  {" FOCUS AT", NextZone},
                  {" SHARP FROM", NextZone},
                  {" SHARP TO", NextZone},
                  {" STEP", EndLine}});
  AppendChartRule(copy);
  // Counted as a float because FormatNumber and a numeric Field take one; whole numbers up to the
  // limit of 1000 are exact in it.
  float frame_number = 0;
  for (const StackFrame& frame : stack.frames) {
    ++frame_number;
    // An empty FarLimit means sharp to infinity, and an empty Step means there is no previous
    // frame to measure from. The blank step still takes its 14 places, so the unit label stays in
    // line with the other rows.
    copy.push_back(
        {NumberColumn(frame_number),
         NumberColumn(DistanceInUnit(frame.FocusDistance, unit)),
         NumberColumn(DistanceInUnit(frame.NearLimit, unit)),
         frame.FarLimit ? NumberColumn(DistanceInUnit(*frame.FarLimit, unit)) : Column(" INFINITY"),
         frame.Step ? NumberColumn(DistanceInUnit(*frame.Step, unit)) : Column(""),
         {UnitsLabel, EndLine}});
  }
  return copy;
}

// Fills the JSON side (top and list) and the CSV side (csv_header and csv_lines) in one pass. The
// CSV lines are put together by position from slices of top and of each record, so a change to the
// order of fields in either has to be matched in the slices and in csv_header.
Report StackReport(const FocusStackValues& stack, bool diffraction) {
  const DistanceUnit unit = stack.Unit;
  const std::string unit_name(DistanceUnitName(unit));
  Report report;
  report.top = {{"unit", unit_name},
                {"hyperfocal_distance", DistanceInUnit(stack.HyperfocalDistance, unit)},
                CircleField(stack.CircleOfConfusionMm),
                {"model", std::string("thin-lens")},
                {"focal_length_mm", stack.FocalLengthMm},
                {"f_number", stack.Aperture},
                {"overlap_percent", stack.OverlapPercent}};
  // Skips unit, hyperfocal_distance and the circle, leaving model, focal_length_mm, f_number and
  // overlap_percent to repeat on each CSV line. It is copied before the diffraction fields join
  // top; taken later, it would carry them too, and they would land ahead of step.
  Record lens = {report.top.begin() + 3, report.top.end()};
  if (diffraction) {
    const float circle =
        CircleOfConfusionDiameterMm(stack.CircleOfConfusionMm, stack.FocalLengthMm);
    const Record airy = {{"airy_disc_mm", AiryDiscMm(stack.Aperture)},
                         {"diffraction_limited", Flag{DiffractionLimited(stack.Aperture, circle)}}};
    // These two must stay the last fields of top, because the CSV lines below pick them up as its
    // final two.
    report.top.insert(report.top.end(), airy.begin(), airy.end());
  }
  report.list_name = "frames";
  // Today's columns first, so that a reader of those finds them where they were.
  report.csv_header = {"frame", "focus_distance",  "near_limit", "far_limit",       "unit",
                       "model", "focal_length_mm", "f_number",   "overlap_percent", "step"};
  if (diffraction) {
    report.csv_header.push_back("airy_disc_mm");
    report.csv_header.push_back("diffraction_limited");
  }
  float frame_number = 0;
  for (const StackFrame& frame : stack.frames) {
    ++frame_number;
    // A Field without a value is written as null in JSON and as an empty field in CSV, so the
    // record keeps the same number of fields for a frame sharp to infinity.
    Field far{"far_limit", {}};
    if (frame.FarLimit) far.value = DistanceInUnit(*frame.FarLimit, unit);
    Field step{"step", {}};
    if (frame.Step) step.value = DistanceInUnit(*frame.Step, unit);
    const Record record = {{"frame", frame_number},
                           {"focus_distance", DistanceInUnit(frame.FocusDistance, unit)},
                           {"near_limit", DistanceInUnit(frame.NearLimit, unit)},
                           far,
                           step};
    report.list.push_back(record);
    // The first four fields only: step is held back and added after the lens fields, where
    // csv_header names it. A line thus has 4 + 1 + 4 + 1 = 10 fields, or 12 with diffraction.
    Record line = {record.begin(), record.begin() + 4};
    line.push_back({"unit", unit_name});
    line.insert(line.end(), lens.begin(), lens.end());
    line.push_back(step);
    if (diffraction) line.insert(line.end(), report.top.end() - 2, report.top.end());
    report.csv_lines.push_back(line);
  }
  return report;
}

// --overlap P: the share of each zone's depth that the next one covers again, 0 to 90 per cent;
// 0 without it.
float OverlapOption(const Subcommand& command, const CommandLine& line) {
  const std::optional<std::string> text = line.Value("overlap");
  if (!text) return 0;
  const float percent = OptionNumber(command, "--overlap", *text);
  // Written as a negated range so that a NaN, which fails both comparisons, is refused as well; 0
  // and 90 themselves pass. At 20 per cent, a zone from 200 to 210 has its successor begin at 208;
  // at 100 the successor would begin at 200 again and the plan would not advance.
  if (!(percent >= 0 && percent <= 90)) {
    throw Refusal(command, "--overlap " + Quoted(*text) + ": not from 0 to 90 per cent");
  }
  return percent;
}

// Needs at least three positionals, as args[0] to args[2] are read without a size check; the
// fourth is optional, and without it the stack runs to infinity. Bad input leaves by a thrown
// Refusal before any output is built.
Outcome FocusStack(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const CommandLine& line = *options.line;
  FocusStackValues stack;
  stack.FocalLengthMm = PositiveArgument(command, "FOCAL", args[0]);
  stack.Aperture = PositiveArgument(command, "F-NUMBER", args[1]);
  const float typed_near = PositiveArgument(command, "NEAR", args[2]);
  std::optional<float> typed_far;
  if (args.size() > 3) {
    typed_far = PositiveArgument(command, "FAR", args[3]);
    // Both numbers are still in the typed unit, so they can be compared before conversion. Equal
    // values are refused too.
    if (!(typed_near < *typed_far)) {
      throw Refusal(command, "NEAR " + Quoted(args[2]) + " is not below FAR " + Quoted(args[3]));
    }
  }
  stack.Unit = UnitOption(command, line);
  stack.CircleOfConfusionMm = CircleOrSensorOption(command, line);
  stack.OverlapPercent = OverlapOption(command, line);
  const bool diffraction = line.Has("diffraction");
  // The unit has to be read first, since the conversion depends on it. The check against the lens
  // works on inches, but is handed the text as typed for its message.
  const float near = DistanceInInches(typed_near, stack.Unit);
  RequireBeyondTheLens(command, stack.FocalLengthMm, near, "NEAR", args[2]);
  if (typed_far) {
    RequireBeyondTheLens(command, stack.FocalLengthMm, DistanceInInches(*typed_far, stack.Unit),
                         "FAR", args[3]);
  }

  stack.HyperfocalDistance =
      StackHyperfocalDistance(stack.FocalLengthMm, stack.Aperture, stack.CircleOfConfusionMm);
  // The two ends are in different units: near is in inches, while FAR goes in as typed, with the
  // unit beside it, because the plan ends on the far limit as written in that unit.
  const StackRequest request{stack.FocalLengthMm, stack.Aperture, stack.CircleOfConfusionMm, near,
                             typed_far,           stack.Unit,     stack.OverlapPercent};
  StackPlan plan = PlanFocusStack(request, kMostFrames, kMostCounted);
  // Tested before needed, because past kMostCounted there is no full count to report. A range
  // needing 1500 frames is refused below with that number; one needing more than 100000 is refused
  // here with only the bound.
  if (plan.more_than_counted) {
    throw Refusal(command, "the range needs more than " + std::to_string(kMostCounted) +
                               " frames; at most " + std::to_string(kMostFrames));
  }
  if (plan.needed > kMostFrames) {
    throw Refusal(command, "the range needs " + std::to_string(plan.needed) + " frames; at most " +
                               std::to_string(kMostFrames));
  }
  stack.frames = std::move(plan.frames);

  Outcome outcome;
  // A picture leaves printer_copy and report empty; the other formats leave picture empty.
  if (options.format == Format::Svg) {
    outcome.picture = FocusStackSvg(stack);
    return outcome;
  }
  outcome.printer_copy = StackPrinterCopy(stack, diffraction);
  outcome.report = StackReport(stack, diffraction);
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& FocusStackCommand() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The designated initializers must follow the order in which Subcommand declares its
  // members.
  static const Subcommand command =
    {.name = "stack",
     .printout_title = kFocusStackPrintoutTitle,
     .summary = "the fewest frames of a focus stack whose zones of sharpness meet",
     .usage = "lumivant stack FOCAL F-NUMBER NEAR [FAR] [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME|WxH] [--overlap P] [--diffraction] [--thin-lens] "
              "[--format text|csv|json|svg] [--crlf] [--printer [PATH]]",
     .details =
     "Prints the frames of a focus stack for a lens of FOCAL millimetres at F-NUMBER: the\n"
     "fewest frames whose zones of sharpness meet without a gap, from NEAR out to FAR, or to\n"
     "infinity without FAR, nearest first. The thin-lens formulas, which keep the focal\n"
     "length f in the distances: with H = f^2 / (N c) + f, a frame focused at s is sharp\n"
     "from s (H - f) / (H + s - 2f) to s (H - f) / (H - s), to infinity from H on. The first\n"
     "frame's near limit is NEAR; each next frame's near limit is the previous far limit;\n"
     "a frame whose near limit would be H / 2 or beyond is focused at H and is the last. The\n"
     "plan ends with the first frame whose far limit, as written, reaches FAR.\n"
     "FOCAL and F-NUMBER must be above 0, NEAR and FAR beyond the focal length, and NEAR\n"
     "below FAR; a range that needs more than 1000 frames is refused, with how many it needs.\n"
     "\n"
     "--overlap P: each next zone begins P per cent of the previous zone's depth before its\n"
     "far limit, 0 (the default) to 90, for a margin against a focus that slips.\n"
     "  Example: lumivant stack 100 5.6 0.2 0.21 --unit m --coc 0.03 --overlap 20\n"
     "--diffraction adds the Airy disc at F-NUMBER, 2.44 x 550 nm x N (0.001342 N mm), and\n"
     "a line where it is larger than the circle of confusion: the stack is diffraction-limited.\n"
     "--unit, --coc and --sensor as for dof (lumivant help dof). Without --coc or --sensor the\n"
     "circle is 2 minutes of arc at the lens, and the text says so. --thin-lens is taken, and\n"
     "changes nothing: the stack is always worked so.\n"
     "Text: head lines for the lens, the f-number, the circle, the model, the overlap and H,\n"
     "then a line per frame: its focus distance, its near and far limits, and the step from\n"
     "the previous frame's focus distance.\n"
     "Picture: --format svg draws one band per frame on a distance axis that spans the plan,\n"
     "its focus marked.\n"
     "\n"
     "Fields: unit, hyperfocal_distance, coc_mm (null under the 2-minute rule), model\n"
     "(thin-lens), focal_length_mm, f_number, overlap_percent, with --diffraction\n"
     "airy_disc_mm and diffraction_limited (true or false); frames of frame, focus_distance,\n"
     "near_limit, far_limit (null, or an empty CSV field, for infinity), step (null for the\n"
     "first), nearest first. CSV lines: frame,focus_distance,near_limit,far_limit,unit,model,\n"
     "focal_length_mm,f_number,overlap_percent,step[,airy_disc_mm,diffraction_limited].\n"
     "Example: lumivant stack 100 8 0.5 1 --unit m --sensor full-frame\n",
     .positionals = {"FOCAL", "F-NUMBER", "NEAR", "[FAR]"},
     .fewest_arguments = 3,
     .most_arguments = 4,
     .draws_picture = true,
     .run = &FocusStack};
  return command;
}
// clang-format on

}  // namespace lumivant
