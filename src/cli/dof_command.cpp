/*
 * Computes the near and far limits of sharpness for a lens over a series of apertures and prepares
 * them for each output format. The arguments and options are gathered into one DepthOfFieldValues,
 * which the drawing, the printer's copy and the report all work from, so that they describe the
 * same chart. The focus distance is turned into inches on the way in, and distances are converted
 * to the written unit on the way out. The subcommand's record at the end ties this work to its
 * name, usage and help through its run pointer.
 */
#include "cli/argument_readers.h"
#include "cli/chart_svg.h"
#include "cli/command_table.h"
#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "depth_of_field/depth_of_field_drawing.h"
#include "depth_of_field/diffraction.h"
#include "depth_of_field/distance_unit.h"

namespace lumivant {

namespace {

// Expects the four positionals to be there, in the order of the record's positionals, and
// options.line to be set: neither is tested here. Bad input leaves by a thrown ArgumentRefused, so
// an Outcome that is returned belongs to a valid chart.
Outcome DepthOfField(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const CommandLine& line = *options.line;
  DepthOfFieldValues values;
  // No lens has a focal length or an f-number at or below 0.
  values.FocalLengthMm = PositiveArgument(command, "FOCAL", args[0]);
  values.WidestAperture = PositiveArgument(command, "WIDEST", args[1]);
  values.SmallestAperture = PositiveArgument(command, "SMALLEST", args[2]);
  // Read as a plain number, because its lower bound depends on the focal length and the unit;
  // RequireBeyondTheLens tests it once both are known.
  const float typed_distance = NumberArgument(command, "DISTANCE", args[3]);
  values.FeetMode = line.Has("feet");
  values.Unit = UnitOption(command, line);
  // --coc and --sensor both end up in this one field, so the code below need not know which was
  // given.
  values.CircleOfConfusionMm = CircleOrSensorOption(command, line);
  values.RowsPerStop = StopsOption(command, line);
  values.MarkedStops = line.Has("marked");
  values.ThinLens = line.Has("thin-lens");
  values.Diffraction = line.Has("diffraction");
  // Needs values.Unit, so the unit has to be read before this: 3 with --unit m becomes 3000 /
  // 25.4, about 118.11 inches.
  values.FocusDistance = DistanceInInches(typed_distance, values.Unit);
  // Kept beside the converted distance so that the chart can write the number as it was typed,
  // without the rounding of a conversion to inches and back.
  values.TypedFocusDistance = typed_distance;
  // Compares after the conversion, as the focal length is in millimetres: 50 mm is about 1.97
  // inches, so a DISTANCE of 1 inch lies within it. The typed text is passed along for the
  // message.
  RequireBeyondTheLens(command, values.FocalLengthMm, values.FocusDistance, "DISTANCE", args[3]);
  // The rows begin at WIDEST and go on while below SMALLEST + 1: WIDEST at or above that leaves
  // a chart of headings alone.
  if (!(Extended{values.SmallestAperture} + 1 > values.WidestAperture)) {
    // WIDEST 8 with SMALLEST 7.5 passes, since 8.5 is above 8; WIDEST 9 with SMALLEST 8 is
    // refused, since 9 is not above 9. Being a negated comparison, the test would also refuse a
    // NaN.
    throw ArgumentRefused{Prefix(command.name) + "WIDEST " + Quoted(args[1]) +
                          " lies above SMALLEST " + Quoted(args[2]) +
                          ": no aperture to chart (the rows go from WIDEST up to SMALLEST)"};
  }

  Outcome outcome;
  // Set before the formats part, so that the picture's outcome carries the values too.
  outcome.chart = values;
  if (options.format == Format::Svg) {
    // The picture is complete in itself: the printer's copy and the report stay empty in this
    // outcome.
    outcome.picture = DepthOfFieldSvg(values);
    return outcome;
  }
  // The chart's printout begins with an empty line, as P prints it.
  outcome.printer_copy = {{{"", EndLine}}};
  for (Statement& statement : DepthOfFieldPrinterCopy(values)) {
    outcome.printer_copy.push_back(std::move(statement));
  }
  const float focus = WrittenFocusDistance(values);
  // The written unit can differ from values.Unit: with --feet the distance is taken in inches and
  // written in feet.
  const std::string unit(DistanceUnitName(WrittenUnit(values)));
  Report& report = outcome.report;
  // The fields that hold for the whole chart, given once. The CSV lines have no such place and
  // repeat the focus distance, unit, focal length and circle in each line, but not the two
  // aperture bounds.
  report.top = {{"focal_length_mm", values.FocalLengthMm},
                {"widest_aperture", values.WidestAperture},
                {"smallest_aperture", values.SmallestAperture},
                {"focus_distance", focus},
                {"unit", unit},
                CircleField(values.CircleOfConfusionMm)};
  report.list_name = "rows";
  // The order must match the CSV lines put together in the loop below: focus distance and unit,
  // the four fields of the row, then focal length and circle.
  report.csv_header = {"focus_distance",  "unit",      "aperture",
                       "near_limit",      "far_limit", "hyperfocal_distance",
                       "focal_length_mm", "coc_mm"};
  // The same test guards the header, the record and the CSV line; all three must agree or the
  // columns shift.
  if (values.Diffraction) {
    report.csv_header.push_back("airy_disc_mm");
    report.csv_header.push_back("diffraction_limited");
  }
  // The diameter that applies to this focal length, worked out once for all rows; under the
  // 2-minute rule a 50 mm lens has about 0.029 mm.
  const float circle =
      CircleOfConfusionDiameterMm(values.CircleOfConfusionMm, values.FocalLengthMm);
  for (const ChartRow& row : ChartRows(values)) {
    Field far{"far_limit", {}};
    // A negative far limit stands for infinity. The field then keeps its empty value, which is
    // written as null in JSON and as an empty field in CSV.
    if (row.distances.FarLimit >= 0) far.value = WrittenDistance(values, row.distances.FarLimit);
    Record record = {
        {"aperture", row.Aperture},
        {"near_limit", WrittenDistance(values, row.distances.NearLimit)},
        far,
        {"hyperfocal_distance", WrittenDistance(values, row.distances.HyperfocalDistance)}};
    // With a circle of 0.03 mm, f/22 has a disc of about 0.0295 mm and is not limited, while f/32
    // has about 0.0429 mm and is. Both fields are built for each row but used only with
    // --diffraction.
    const Record airy = {{"airy_disc_mm", AiryDiscMm(row.Aperture)},
                         {"diffraction_limited", Flag{DiffractionLimited(row.Aperture, circle)}}};
    // Goes behind the four basic fields, whose positions the CSV line below counts on.
    if (values.Diffraction) record.insert(record.end(), airy.begin(), airy.end());
    report.list.push_back(record);
    Record line = {{"focus_distance", focus}, {"unit", unit}};
    // Copies aperture, near limit, far limit and hyperfocal distance by position. A field added
    // among them needs this 4 and the CSV header changed with it.
    line.insert(line.end(), record.begin(), record.begin() + 4);
    // After the earlier fields, so that a reader of those finds them where they were.
    line.push_back({"focal_length_mm", values.FocalLengthMm});
    line.push_back(CircleField(values.CircleOfConfusionMm));
    // The diffraction fields come last here, as in the header, where they are pushed after coc_mm.
    if (values.Diffraction) line.insert(line.end(), airy.begin(), airy.end());
    report.csv_lines.push_back(line);
  }
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& DepthOfFieldCommand() {
  // Built on the first call and kept until the program ends, so the reference stays valid. The
  // option values listed in the usage line, such as in|ft|m|cm|mm, also feed the completion
  // scripts, so their spelling matters beyond the help text. The positionals name args[0] to
  // args[3] of DepthOfField in that order.
  static const Subcommand command =
    {.name = "dof",
     .printout_title = kDepthOfFieldPrintoutTitle,
     .summary = "the depth-of-field chart over full, half or third stops",
     .usage = "lumivant dof FOCAL WIDEST SMALLEST DISTANCE [--feet | --unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME|WxH] [--stops 1|2|3] [--marked] [--thin-lens] "
              "[--diffraction] [--format text|csv|json|svg] [--crlf] [--printer [PATH]]",
     .details =
     "Prints the depth-of-field chart as the printer gets it: the lens line, the column\n"
     "heads, the rule and one row per aperture, from the widest aperture WIDEST through the\n"
     "stop series up to the smallest SMALLEST, for a lens of FOCAL millimetres focused at\n"
     "DISTANCE inches, which must lie beyond the focal length. FOCAL, WIDEST and SMALLEST\n"
     "must be above 0, and WIDEST below SMALLEST plus 1, or there is no row to chart. --feet\n"
     "writes the distances in feet.\n"
     "\n"
     "Units: --unit in|ft|m|cm|mm takes DISTANCE and writes every distance (the limits, the\n"
     "hyperfocal distance, the focus distance) in inches (the default), feet, metres,\n"
     "centimetres or millimetres (the words are taken too, in any case: inch, Metres ...).\n"
     "DISTANCE is written as typed; the arithmetic stays in inches, 25.4 mm to the inch. Not\n"
     "with --feet, which takes inches and writes feet.\n"
     "  Example: lumivant dof 50 1.8 22 3 --unit m\n"
     "Circle of confusion: by default 2 minutes of arc at the lens, so that it grows with the\n"
     "focal length (0.029 mm at 50 mm, 0.116 mm at 200 mm). --coc MM takes a diameter in\n"
     "millimetres instead, the same for every lens; it must be above 0. Common values, as a\n"
     "hint: full frame 0.03, APS-C 0.02, Micro Four Thirds 0.015, 6 x 6 0.05. The chart\n"
     "names it under the lens line.\n"
     "  Example: lumivant dof 50 1.8 22 120 --coc 0.03\n"
     "--sensor NAME takes the circle of a camera format instead (full-frame 0.029, aps-c\n"
     "0.019, m43 0.014 ...; lumivant help sensors lists them; in any case), or --sensor WxH\n"
     "that of a frame of W by H millimetres (36x24: its diagonal over 1500, 0.029). Not with\n"
     "--coc.\n"
     "  Example: lumivant dof 50 1.8 22 3 --unit m --sensor aps-c\n"
     "Stops: --stops 1 (the default) the full stops 1, 1.414214, 2, 2.828427 ...; 2 half\n"
     "stops 1, 1.189207, 1.414214, 1.681793 ...; 3 third stops 1, 1.122462, 1.259921,\n"
     "1.414214 ... Members within 5 per cent of WIDEST are skipped, as with full stops.\n"
     "  Example: lumivant dof 50 2.8 8 120 --stops 3\n"
     "--marked: the f-numbers a lens is marked with, each row computed with its marked value\n"
     "(1.4, 2, 2.8, 4, 5.6, 8, 11, 16, 22 ...; in half or third stops with --stops 2 or 3),\n"
     "up to f/128.\n"
     "  Example: lumivant dof 50 1.8 22 120 --marked\n"
     "Thin lens: --thin-lens works the limits by the thin-lens formulas, which keep the\n"
     "focal length in the distances: far s D / (D - (s - f) c), near s D / (D + (s - f) c),\n"
     "hyperfocal D / c + f, with f the focal length and D the aperture's diameter in inches.\n"
     "Close to the chart's at ordinary distances, narrower at close range. A line under the\n"
     "lens line names the model.\n"
     "  Example: lumivant dof 100 8 8 0.3 --unit m --coc 0.03 --thin-lens\n"
     "Diffraction: --diffraction adds the Airy disc of each row's aperture, 2.44 x 550 nm x N\n"
     "(0.001342 N mm), and a line under the heading that names the first aperture of the\n"
     "chart at which it is larger than the circle of confusion: from there on diffraction\n"
     "blurs more than the circle allows.\n"
     "  Example: lumivant dof 100 8 32 0.3 --unit m --coc 0.03 --diffraction\n"
     "Picture: --format svg draws the chart as SVG for a browser or an image viewer: a band\n"
     "per row from its near to its far limit (pointing at one shows its row), the hyperfocal\n"
     "distance marked, a line at the focused distance.\n"
     "  Example: lumivant dof 50 1.8 22 3 --unit m --format svg > chart.svg\n"
     "\n"
     "Fields: focal_length_mm, widest_aperture, smallest_aperture, focus_distance, unit\n"
     "(inches, feet, metres, centimetres or millimetres), coc_mm (null under the 2-minute\n"
     "rule); rows of aperture, near_limit, far_limit (null, or an empty CSV field, where the\n"
     "chart says INFINITY), hyperfocal_distance. A CSV line per row: focus_distance, unit,\n"
     "the row's fields, focal_length_mm, coc_mm (empty under the 2-minute rule). With\n"
     "--diffraction each row and CSV line ends with airy_disc_mm and diffraction_limited\n"
     "(true or false).\n"
     "Example: lumivant dof 50 1.8 22 120 --feet\n",
     .positionals = {"FOCAL", "WIDEST", "SMALLEST", "DISTANCE"},
     .draws_picture = true,
     .run = &DepthOfField};
  return command;
}
// clang-format on

}  // namespace lumivant
