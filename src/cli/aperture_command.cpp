#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "console/arithmetic.h"
#include "depth_of_field/distance_unit.h"
#include "required_aperture/required_aperture.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {

namespace {

// The focal length in the unit of the distances, for a record whose distances are all in it:
// from the millimetres for the metric units, from the inches for feet.
float FocalLengthInUnit(const RequiredApertureValues& values, DistanceUnit unit) {
  const Extended mm = values.FocalLengthMm;
  switch (unit) {
    case DistanceUnit::Inches:
      return values.FocalLengthIn;
    case DistanceUnit::Feet:
      return DistanceInUnit(values.FocalLengthIn, unit);
    case DistanceUnit::Metres:
      return Store(Divide(mm, 1000));
    case DistanceUnit::Centimetres:
      return Store(Divide(mm, 10));
    case DistanceUnit::Millimetres:
      return values.FocalLengthMm;
  }
  return values.FocalLengthIn;
}

Outcome RequiredAperture(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const CommandLine& line = *options.line;
  // One after the other, so that the first argument that cannot be read is the one named.
  const float FocalLengthMm = PositiveArgument(command, "FOCAL", args[0]);
  const float typed_near = NumberArgument(command, "NEAR", args[1]);
  const float typed_far = NumberArgument(command, "FAR", args[2]);
  const DistanceUnit unit = UnitOption(command, line);
  const std::optional<float> circle = CircleOrSensorOption(command, line);
  const float DesiredNearLimit = DistanceInInches(typed_near, unit);
  const float DesiredFarLimit = DistanceInInches(typed_far, unit);
  RequireBeyondTheLens(command, FocalLengthMm, DesiredNearLimit, "NEAR", args[1]);
  RequireBeyondTheLens(command, FocalLengthMm, DesiredFarLimit, "FAR", args[2]);
  // Equal limits would ask for f/0, reversed ones for a negative f-number.
  if (!(typed_near < typed_far)) {
    throw ArgumentRefused{Prefix(command.name) + "NEAR " + Quoted(args[1]) + " is not below FAR " +
                          Quoted(args[2])};
  }
  RequiredApertureValues values = ComputeRequiredAperture(
      FocalLengthMm, DesiredNearLimit, DesiredFarLimit, circle, line.Has("thin-lens"));
  values.Unit = unit;
  values.TypedNearLimit = typed_near;
  values.TypedFarLimit = typed_far;

  Outcome outcome;
  outcome.printer_copy = RequiredAperturePrinterCopy(values);
  Report& report = outcome.report;
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"desired_near_limit", typed_near},
                {"desired_far_limit", typed_far},
                {"focal_length_in", values.FocalLengthIn},
                {"focus_distance", DistanceInUnit(values.FocusDistance, unit)},
                {"required_aperture", values.RequiredAperture},
                {"unit", std::string(DistanceUnitName(unit))},
                {"focal_length", FocalLengthInUnit(values, unit)},
                CircleField(circle)};
  report.csv_lines = {report.top};
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& RequiredApertureCommand() {
  static const Subcommand command =
    {.name = "aperture",
     .printout_title = kRequiredAperturePrintoutTitle,
     .summary = "the focus distance and f-number for a wanted near and far limit",
     .usage = "lumivant aperture FOCAL NEAR FAR [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME] [--thin-lens] [--format text|csv|json] [--crlf] "
              "[--printer [PATH]]",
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
     "\n"
     "Fields: focal_length_mm, desired_near_limit, desired_far_limit, focal_length_in (in\n"
     "inches whatever the unit), focus_distance, required_aperture, unit (inches, feet,\n"
     "metres, centimetres or millimetres), focal_length (in that unit), coc_mm (null, or an\n"
     "empty CSV field, under the 2-minute rule). One CSV line.\n"
     "Example: lumivant aperture 50 60 120\n",
     .positionals = {"FOCAL", "NEAR", "FAR"},
     .run = &RequiredAperture};
  return command;
}
// clang-format on

}  // namespace lumivant
