/*
 * Works the aperture subcommand: from a focal length and a wanted near and far limit it gets a
 * focus distance and an f-number. The words typed are read and checked first, the limits are
 * turned into inches for the arithmetic, and the typed figures are kept beside them for the
 * output. One set of values then feeds both halves of the Outcome, the sentences for the printer
 * and the fields for the report. Optional figures are gathered apart and joined to the report at
 * the end, before its CSV line is copied from it. The table entry at the bottom ties the name, the
 * help text and the handler together.
 */
#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/diffraction.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/stop_series.h"
#include "required_aperture/required_aperture.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

namespace {

// The focal length in the unit of the distances, for a record whose distances are all in it:
// from the millimetres for the metric units, from the inches for feet.
float FocalLengthInUnit(const RequiredApertureValues& values, DistanceUnit unit) {
  // Held in Extended, so that the divisions below are worked in that type and Store makes the
  // float: 50 mm gives 0.05 for metres and 5 for centimetres.
  const Extended mm = values.FocalLengthMm;
  switch (unit) {
    case DistanceUnit::Inches:
      return values.FocalLengthIn;
    case DistanceUnit::Feet:
      // Feet start from the inches already worked, so this figure agrees with focal_length_in.
      return DistanceInUnit(values.FocalLengthIn, unit);
    case DistanceUnit::Metres:
      return Store(Divide(mm, 1000));
    case DistanceUnit::Centimetres:
      return Store(Divide(mm, 10));
    case DistanceUnit::Millimetres:
      return values.FocalLengthMm;
  }
  // Reached only by a value that is none of the enumerators; it is then treated as inches.
  return values.FocalLengthIn;
}

// The handler indexes three positionals and dereferences options.line without a test, so both must
// be filled before it is called. Every refusal is thrown before the result is worked, so a refused
// command gives no partial Outcome.
Outcome RequiredAperture(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const CommandLine& line = *options.line;
  // One after the other, so that the first argument that cannot be read is the one named.
  const float FocalLengthMm = PositiveArgument(command, "FOCAL", args[0]);
  const float typed_near = NumberArgument(command, "NEAR", args[1]);
  const float typed_far = NumberArgument(command, "FAR", args[2]);
  // Options are read after the positionals, so with a bad number and a bad option together the
  // number is the one reported.
  const DistanceUnit unit = UnitOption(command, line);
  // Empty means that neither --coc nor --sensor was given. It is passed on empty, not filled in
  // here, because the report writes coc_mm as null in that case.
  const std::optional<float> circle = CircleOrSensorOption(command, line);
  // From here there are two sets of limits: the inches for the arithmetic, and the typed ones for
  // messages and output. With --unit m a NEAR of 1.5 becomes about 59.06 inches.
  const float DesiredNearLimit = DistanceInInches(typed_near, unit);
  const float DesiredFarLimit = DistanceInInches(typed_far, unit);
  // Needs the inches, not the typed figure: a 50 mm lens is about 1.97 inches long, so a NEAR of
  // 1.5 is refused in inches but passes in metres.
  RequireBeyondTheLens(command, FocalLengthMm, DesiredNearLimit, "NEAR", args[1]);
  RequireBeyondTheLens(command, FocalLengthMm, DesiredFarLimit, "FAR", args[2]);
  // Equal limits would ask for f/0, reversed ones for a negative f-number.
  if (!(typed_near < typed_far)) {
    // The typed figures can be compared directly because they share one unit. The test is a
    // negated "less than", so a limit that does not compare at all is refused as well.
    throw ArgumentRefused{Prefix(command.name) + "NEAR " + Quoted(args[1]) + " is not below FAR " +
                          Quoted(args[2])};
  }
  RequiredApertureValues values = ComputeRequiredAperture(
      FocalLengthMm, DesiredNearLimit, DesiredFarLimit, circle, line.Has("thin-lens"));
  // These three must be set before the printer copy is built, since that is made from values alone
  // and has to show the limits in the unit and figures typed.
  values.Unit = unit;
  values.TypedNearLimit = typed_near;
  values.TypedFarLimit = typed_far;

  Outcome outcome;
  outcome.printer_copy = RequiredAperturePrinterCopy(values);
  // Collects the fields that only some options bring, to go after the fixed ones, so that the
  // fixed CSV columns keep their places whatever options are given.
  Record more;
  if (line.Has("marked")) {
    // The marked third stop to set: the required one, or the next smaller opening.
    const std::optional<float> stop = SettableStop(values.RequiredAperture);
    // Starts without a value and is added to the record either way, so --marked always brings its
    // column: null or empty when no marked stop is small enough.
    Field set{"set_f_number", {}};
    if (stop) {
      set.value = *stop;
      outcome.printer_copy.push_back(
          {{"the marked third stop to set is f/", SameLine}, {*stop, EndLine}});
    } else {
      outcome.printer_copy.push_back(
          {{"no marked third stop is that small; they end at f/ 128", EndLine}});
    }
    more.push_back(set);
  }
  if (line.Has("diffraction")) {
    // Here the circle has to be a number, so the empty case is resolved with the focal length; the
    // optional itself stays as it was for the report.
    const float circle_mm = CircleOfConfusionDiameterMm(circle, FocalLengthMm);
    // The disc grows in step with the f-number, 0.001342 mm for each unit of it. At f/8 it is
    // about 0.0107 mm, within the 0.0291 mm circle of a 50 mm lens; at f/22 it is about 0.0295 mm,
    // just over it.
    const float airy = AiryDiscMm(values.RequiredAperture);
    const bool limited = DiffractionLimited(values.RequiredAperture, circle_mm);
    // Takes the limits in inches, in line with the focal length and focus distance beside them.
    // The circle of confusion is not passed, so --coc and --sensor do not enter this call
    // directly.
    const LeastBlur best = LeastTotalBlur(values.FocalLengthIn, DesiredNearLimit, DesiredFarLimit,
                                          values.FocusDistance);
    outcome.printer_copy.push_back(
        {{"the Airy disc there is", SameLine},
         {airy, SameLine},
         {limited ? "millimeters, diffraction-limited" : "millimeters, within the circle",
          EndLine}});
    outcome.printer_copy.push_back(
        {{"the least total blur of defocus and diffraction is at f/", SameLine},
         {best.FNumber, EndLine}});
    outcome.printer_copy.push_back({{"where the total blur is", SameLine},
                                    {best.TotalBlurMm, SameLine},
                                    {"millimeters", EndLine}});
    // The order of these calls is the order of the fields in the output, and it differs from the
    // order of the sentences above. With --marked too, set_f_number comes before them.
    more.push_back({"best_f_number", best.FNumber});
    more.push_back({"best_blur_mm", best.TotalBlurMm});
    more.push_back({"airy_disc_mm", airy});
    more.push_back({"diffraction_limited", Flag{limited}});
  }
  Report& report = outcome.report;
  // The limits go out as typed, while the focus distance is converted back from inches.
  // focal_length_in stays in inches whatever the unit; focal_length is the same length in the unit
  // chosen.
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"desired_near_limit", typed_near},
                {"desired_far_limit", typed_far},
                {"focal_length_in", values.FocalLengthIn},
                {"focus_distance", DistanceInUnit(values.FocusDistance, unit)},
                {"required_aperture", values.RequiredAperture},
                {"unit", std::string(DistanceUnitName(unit))},
                {"focal_length", FocalLengthInUnit(values, unit)},
                CircleField(circle)};
  report.top.insert(report.top.end(), more.begin(), more.end());
  // The CSV line is a copy of the top record, so it has to be taken after the optional fields are
  // inserted, or they would be missing from it.
  report.csv_lines = {report.top};
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& RequiredApertureCommand() {
  // Built at the first call and kept until the program ends, so the reference returned stays valid
  // for its callers.
  static const Subcommand command =
    {.name = "aperture",
     .printout_title = kRequiredAperturePrintoutTitle,
     .summary = "the focus distance and f-number for a wanted near and far limit",
     .usage = "lumivant aperture FOCAL NEAR FAR [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME|WxH] [--marked] [--thin-lens] [--diffraction] "
              "[--format text|csv|json] [--crlf] [--printer [PATH]]",
     .details =
     "Prints the required-aperture result as the printer gets it: for a lens of FOCAL\n"
     "millimetres, the distance to focus on and the f-number that make everything from NEAR\n"
     "to FAR inches sharp. FOCAL must be above 0, NEAR and FAR beyond the focal length, and\n"
     "NEAR below FAR.\n"
     "\n"
     "Units: --unit in|ft|m|cm|mm takes NEAR and FAR and writes them and the focus distance\n"
     "in inches (the default), feet, metres, centimetres or millimetres (the words are taken\n"
     "too: inch, feet, metre, meters ...); the sentences name the unit in words. NEAR and FAR\n"
     "are written as typed; the arithmetic stays in inches, 25.4 mm to the inch.\n"
     "  Example: lumivant aperture 50 1.5 3 --unit m\n"
     "Circle of confusion: by default 2 minutes of arc at the lens, so that it grows with the\n"
     "focal length (0.029 mm at 50 mm). --coc MM takes a diameter in millimetres instead,\n"
     "the same for every lens; it must be above 0. Common values, as a hint: full frame\n"
     "0.03, APS-C 0.02, Micro Four Thirds 0.015, 6 x 6 0.05. A last line names it.\n"
     "  Example: lumivant aperture 50 1.5 3 --unit m --coc 0.02\n"
     "--sensor NAME or WxH takes the circle of a camera format or a frame instead (lumivant\n"
     "help sensors lists them). Not with --coc.\n"
     "Thin lens: --thin-lens gives the f-number whose thin-lens near limit is NEAR:\n"
     "f (s - n) / (n (s - f) c), with s the focus distance (the same in both models), n the\n"
     "near limit and f the focal length in inches. A last line names the model.\n"
     "  Example: lumivant aperture 100 0.29 0.31 --unit m --coc 0.03 --thin-lens\n"
     "--marked adds the f-number to set: the smallest marked third stop (1, 1.1, 1.2, 1.4 ...\n"
     "22, 25, 29, 32 ... 128) at or above the required one as written, a line that names it.\n"
     "  Example: lumivant aperture 50 1.5 3 --unit m --marked\n"
     "--diffraction adds the Airy disc at the required f-number, 2.44 x 550 nm x N (0.001342\n"
     "N mm), and whether it is larger than the circle of confusion (diffraction-limited);\n"
     "and the f-number with the least total blur: with K = f^2 (F - n) / ((s - f) (F + n))\n"
     "mm the defocus blur at either end, K / N, and the Airy disc add as\n"
     "sqrt((K / N)^2 + (0.001342 N)^2), least at N = sqrt(K / 0.001342), where it is\n"
     "sqrt(2 K 0.001342) mm. A line for each.\n"
     "  Example: lumivant aperture 100 0.29 0.31 --unit m --coc 0.03 --diffraction\n"
     "\n"
     "Fields: focal_length_mm, desired_near_limit, desired_far_limit, focal_length_in (in\n"
     "inches whatever the unit), focus_distance, required_aperture, unit (inches, feet,\n"
     "metres, centimetres or millimetres), focal_length (in that unit), coc_mm (null, or an\n"
     "empty CSV field, under the 2-minute rule); with --marked set_f_number (null above\n"
     "f/128); with --diffraction best_f_number, best_blur_mm, airy_disc_mm and\n"
     "diffraction_limited (true or false). One CSV line.\n"
     "Example: lumivant aperture 50 60 120\n",
     .positionals = {"FOCAL", "NEAR", "FAR"},
     .run = &RequiredAperture};
  return command;
}
// clang-format on

}  // namespace lumivant
