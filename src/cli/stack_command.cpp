/*
 * Works out a focus stack from typed lens values and distances and gives it as printout, data or
 * picture. FocusStack reads the arguments, turns the distances into inches, finds which frames are
 * needed and collects them, nearest first, in one FocusStackValues. StackPrinterCopy and
 * StackReport, or FocusStackSvg for a picture, then draw on that same value, so printout and
 * report show the same frames. Refusals are thrown before any output is built. FocusStackCommand
 * describes all this to the command table.
 */
#include <cstdint>
#include <string>

#include "cli/argument_readers.h"
#include "cli/chart_svg.h"
#include "cli/command_table.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/focus_stack.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

// More frames than anyone takes by hand, and more than a page holds.
constexpr std::uint64_t kMostFrames = 200;

constexpr std::string_view kFocusStackPrintoutTitle = "LUMIVANT focus stack";

// Lays the stack out as statements for the printer stream. The stored distances are converted to
// the chosen unit only here, as each one is written.
std::vector<Statement> StackPrinterCopy(const FocusStackValues& stack) {
  const DistanceUnit unit = stack.Unit;
  const std::string UnitsLabel(ChartUnitLabel(unit));
  // An empty line first, as every printout of the program begins.
  std::vector<Statement> copy = {{{"", EndLine}},
                                 ChartHeadLine("LENS", stack.FocalLengthMm, "MILLIMETERS"),
                                 ChartHeadLine("APERTURE", stack.Aperture, "")};
  // Without a circle of confusion the line is left out of the printout, while the report still
  // carries its field.
  if (stack.CircleOfConfusionMm) {
    copy.push_back(ChartHeadLine("CIRCLE OF CONFUSION", *stack.CircleOfConfusionMm, "MILLIMETERS"));
  }
  copy.push_back(ChartHeadLine("HYPERFOCAL DIST.", DistanceInUnit(stack.HyperfocalDistance, unit),
                               UnitsLabel));
  // The headings begin with a blank because a positive number prints with a sign blank, so both
  // start in the same column. The unit label at the end of each row has no heading.
  copy.push_back({{" FRAME", NextZone},
                  {" FOCUS AT", NextZone},
                  {" SHARP FROM", NextZone},
                  {" SHARP TO", EndLine}});
  AppendChartRule(copy);
  float frame_number = 0;
  for (const StackFrame& frame : stack.frames) {
    ++frame_number;
    // An empty far limit means sharp to infinity, and the word takes the zone the number would
    // have had, so the unit label stays in its column.
    const Item far = frame.FarLimit ? Item(DistanceInUnit(*frame.FarLimit, unit), NextZone)
                                    : Item(" INFINITY", NextZone);
    copy.push_back({{frame_number, NextZone},
                    {DistanceInUnit(frame.FocusDistance, unit), NextZone},
                    {DistanceInUnit(frame.NearLimit, unit), NextZone},
                    far,
                    {UnitsLabel, EndLine}});
  }
  return copy;
}

// Builds the values for JSON and CSV. A JSON frame has no number or unit of its own, since its
// place in the list and the top record tell them; a CSV line has to carry both.
Report StackReport(const FocusStackValues& stack) {
  const DistanceUnit unit = stack.Unit;
  const std::string unit_name(DistanceUnitName(unit));
  Report report;
  report.top = {{"unit", unit_name},
                {"hyperfocal_distance", DistanceInUnit(stack.HyperfocalDistance, unit)},
                CircleField(stack.CircleOfConfusionMm)};
  report.list_name = "frames";
  // RenderCsv prefers these names to those of the first line and doesn't compare the two, so their
  // order must match the fields put into each line below.
  report.csv_header = {"frame", "focus_distance", "near_limit", "far_limit", "unit"};
  // A Field holds a number only as a float; the whole numbers up to kMostFrames are exact in one.
  float frame_number = 0;
  for (const StackFrame& frame : stack.frames) {
    ++frame_number;
    // The value starts as "nothing", which becomes null in JSON and an empty field in CSV unless
    // the frame has a far limit.
    Field far{"far_limit", {}};
    if (frame.FarLimit) far.value = DistanceInUnit(*frame.FarLimit, unit);
    const Record record = {{"focus_distance", DistanceInUnit(frame.FocusDistance, unit)},
                           {"near_limit", DistanceInUnit(frame.NearLimit, unit)},
                           far};
    report.list.push_back(record);
    Record line = {{"frame", frame_number}};
    line.insert(line.end(), record.begin(), record.end());
    line.push_back({"unit", unit_name});
    report.csv_lines.push_back(line);
  }
  return report;
}

// Reads the arguments in the order they are typed, so the first bad one is the one refused.
// ReadOptions has already checked their count, which makes args[0] to args[2] present here.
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
    // Both distances are still in the typed unit, so they compare directly. The negated test also
    // refuses equal values: NEAR 2 with FAR 2 leaves no range to cover.
    if (!(typed_near < *typed_far)) {
      throw Refusal(command, "NEAR " + Quoted(args[2]) + " is not below FAR " + Quoted(args[3]));
    }
  }
  stack.Unit = UnitOption(command, line);
  stack.CircleOfConfusionMm = CircleOrSensorOption(command, line);
  // The unit has to be known before this step: the frames are worked in inches, and 0.5 with
  // --unit m becomes about 19.685.
  const float near = DistanceInInches(typed_near, stack.Unit);
  std::optional<float> far;
  if (typed_far) far = DistanceInInches(*typed_far, stack.Unit);

  stack.HyperfocalDistance =
      StackHyperfocalDistance(stack.FocalLengthMm, stack.Aperture, stack.CircleOfConfusionMm);
  const StackFrames frames = StackFramesFor(stack.HyperfocalDistance, near, far);
  // This test must come before the count below, which reads frames.nearest.
  if (!frames.nearest) {
    throw Refusal(command, "the stack would take more than 4611686018427387904 frames; at most " +
                               std::to_string(kMostFrames));
  }
  // Frames are numbered from the far end, so the nearest has the highest number and both ends
  // count. With a hyperfocal distance of 10 m, NEAR 2 and no FAR, frame 2 is sharp only from 10/4
  // = 2.5 but frame 3 from 10/6 = 1.67, so frames 3 to 1 make a count of 3.
  const std::uint64_t count = *frames.nearest - frames.farthest + 1;
  if (count > kMostFrames) {
    throw Refusal(command, "the stack would take " + std::to_string(count) + " frames; at most " +
                               std::to_string(kMostFrames));
  }
  // Counting down puts the nearest frame first, as the printout and report number them. k is
  // unsigned, so the loop relies on frames.farthest being at least 1: below 0 it would wrap round
  // and never end.
  for (std::uint64_t k = *frames.nearest; k >= frames.farthest; --k) {
    stack.frames.push_back(StackFrameAt(stack.HyperfocalDistance, k));
  }

  Outcome outcome;
  // A picture leaves the printer copy and report empty. RunSubcommand reads only the picture for
  // this format, and ReadOptions has refused --printer with it.
  if (options.format == Format::Svg) {
    outcome.picture = FocusStackSvg(stack);
    return outcome;
  }
  outcome.printer_copy = StackPrinterCopy(stack);
  outcome.report = StackReport(stack);
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& FocusStackCommand() {
  // Built once, on the first call, and the same object is given out afterwards. The nonzero
  // most_arguments makes CheckArgumentCount accept three or four arguments, where it would
  // otherwise demand all four positionals.
  static const Subcommand command =
    {.name = "stack",
     .printout_title = kFocusStackPrintoutTitle,
     .summary = "the fewest frames of a focus stack whose zones of sharpness meet",
     .usage = "lumivant stack FOCAL F-NUMBER NEAR [FAR] [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME] [--format text|csv|json|svg] [--crlf] "
              "[--printer [PATH]]",
     .details =
     "Prints the frames of a focus stack for a lens of FOCAL millimetres at F-NUMBER: the\n"
     "fewest frames whose zones of sharpness meet, from NEAR out to FAR, or to infinity\n"
     "without FAR, nearest first. With H the hyperfocal distance (the chart's, D / c), frame\n"
     "k counted from the far end is focused at H / (2k - 1) and sharp from H / (2k) to\n"
     "H / (2k - 2), to infinity for the farthest; each frame's far limit is the next one's\n"
     "near limit. The nearest frame is the first whose near limit is at or below NEAR.\n"
     "Every value must be above 0 and NEAR below FAR; more than 200 frames are refused.\n"
     "\n"
     "--unit, --coc and --sensor as for dof (lumivant help dof). The chart's formulas, not\n"
     "the thin-lens ones, whose zones do not meet in this closed form.\n"
     "Picture: --format svg draws one band per frame on a distance axis, its focus marked.\n"
     "\n"
     "Fields: unit, hyperfocal_distance, coc_mm (null under the 2-minute rule); frames of\n"
     "focus_distance, near_limit, far_limit (null, or an empty CSV field, for infinity),\n"
     "nearest first. CSV lines: frame,focus_distance,near_limit,far_limit,unit, frame 1\n"
     "the nearest.\n"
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
