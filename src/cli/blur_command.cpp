/*
 * Works the blur subcommand: how large a background point is drawn on the sensor when the lens is
 * focused on a subject. Distances are read in the typed unit, checked and worked in inches, and
 * the disc comes out in millimetres. It is then set against the circle of confusion and, when a
 * sensor was named, against the frame's width. An empty background stands for infinity all the way
 * through, from reading to formula to output. The printout and the report are built from the same
 * stored floats, so they show the same figures.
 */
#include <string>

#include "cli/argument_readers.h"
#include "cli/command_table.h"
#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

namespace {

constexpr std::string_view kBlurPrintoutTitle = "LUMIVANT background blur";

// The blur disc on the sensor of a point at `background` inches, for a lens of f inches at
// f-number N focused at s: f^2 |b - s| / (N b (s - f)), or f^2 / (N (s - f)) for a background
// at infinity; in millimetres, stored.
float BlurDiscMm(float FocalLengthIn, float Aperture, float s, std::optional<float> background) {
  // From here on f is Extended, so the products and quotients are worked in that type and only the
  // final result is stored as a float.
  const Extended f = FocalLengthIn;
  // The caller must have made sure that s is beyond f: at equality this is 0 and both divisions
  // below would be by 0.
  const Extended defocus = Extended{s} - f;
  Extended inches;
  // At infinity |b - s| / b tends to 1 and drops out. For 50 mm at f/1.8 focused at 1.5 m this
  // gives 2500 / (1.8 x 1450), about 0.958 mm.
  if (!background) {
    inches = Divide(f * f, Aperture * defocus);
  } else {
    const Extended b = *background;
    // The difference is taken so that it is never negative, so a foreground is worked as a
    // background is; at the subject's own distance it is 0, and so is the disc. With the subject
    // at 1.5 m and the background at 3 m the factor is 0.5, half the disc of infinity.
    const Extended apart = b > s ? b - s : s - b;
    inches = Divide(f * f * apart, Aperture * b * defocus);
  }
  return Store(inches * MM_PER_INCH);
}

// "inf", "infinity" in any case: a background at infinity.
bool IsInfinity(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "inf" || lower == "infinity";
}

// Expects three or four positionals. All reading and refusing comes before the first formula,
// whose divisors depend on those checks.
Outcome BackgroundBlur(const Subcommand& command, const Options& options) {
  const auto& args = options.positionals;
  const CommandLine& line = *options.line;
  const float FocalLengthMm = PositiveArgument(command, "FOCAL", args[0]);
  const float Aperture = PositiveArgument(command, "F-NUMBER", args[1]);
  const float typed_subject = NumberArgument(command, "SUBJECT", args[2]);
  std::optional<float> typed_background;
  // A background left out and the word inf take the same path: the optional stays empty. The size
  // is tested first, so that args[3] is not read when it is absent.
  if (args.size() > 3 && !IsInfinity(args[3])) {
    typed_background = NumberArgument(command, "BACKGROUND", args[3]);
  }
  const DistanceUnit unit = UnitOption(command, line);
  // The whole choice is kept, not just its circle, because the frame's width is needed below for
  // the share of the frame.
  const std::optional<SensorChoice> sensor = SensorOption(command, line);
  const std::optional<float> given_circle =
      sensor ? std::optional<float>(sensor->CircleOfConfusionMm) : CircleOption(command, line);
  const float subject = DistanceInInches(typed_subject, unit);
  RequireBeyondTheLens(command, FocalLengthMm, subject, "SUBJECT", args[2]);
  // Set only from a typed figure, so it is empty exactly when typed_background is. The inches go
  // to the formula and the typed figure to the output.
  std::optional<float> background;
  if (typed_background) {
    background = DistanceInInches(*typed_background, unit);
    RequireBeyondTheLens(command, FocalLengthMm, *background, "BACKGROUND", args[3]);
  }

  // The same expression as in RequireBeyondTheLens, so the length that was checked is the very
  // float that is subtracted below.
  const float FocalLengthIn = Store(Divide(FocalLengthMm, MM_PER_INCH));
  const float blur = BlurDiscMm(FocalLengthIn, Aperture, subject, background);
  // given_circle may be empty, but this is a number in either case, which the division below
  // needs. For the 0.958 mm disc of a 50 mm lens and its 0.0291 mm circle the ratio is about 33.
  const float circle = CircleOfConfusionDiameterMm(given_circle, FocalLengthMm);
  const float in_circles = Store(Divide(blur, circle));
  std::optional<float> frame_percent;
  // Only a sensor brings a width, so with --coc or neither option there is no share. A 0.958 mm
  // disc on a 36 mm frame is about 2.66 percent.
  if (sensor) frame_percent = Store(Divide(Extended{blur} * 100, sensor->FrameWidthMm));

  const std::string unit_label(ChartUnitLabel(unit));
  Outcome outcome;
  std::vector<Statement>& copy = outcome.printer_copy;
  copy = {{{"", EndLine}},
          ChartHeadLine("LENS", FocalLengthMm, "MILLIMETERS"),
          ChartHeadLine("APERTURE", Aperture, ""),
          ChartHeadLine("SUBJECT DIST.", typed_subject, unit_label)};
  if (typed_background) {
    copy.push_back(ChartHeadLine("BACKGROUND DIST.", *typed_background, unit_label));
  } else {
    // There is no number to print for infinity, so the line is put together by hand instead of by
    // ChartHeadLine.
    copy.push_back({{"", NextZone}, {"", NextZone}, {"  BACKGROUND DIST. = INFINITY", EndLine}});
  }
  copy.push_back(ChartHeadLine("CIRCLE OF CONFUSION", circle, "MILLIMETERS"));
  // Says where the circle came from when no option gave it; the line above shows its size in
  // either case.
  if (!given_circle) {
    copy.push_back({{"", NextZone}, {"", NextZone}, {"  (2 MINUTES OF ARC AT THE LENS)", EndLine}});
  }
  copy.push_back(ChartHeadLine("BLUR DISC", blur, "MILLIMETERS"));
  copy.push_back(ChartHeadLine("IN CIRCLES OF CONFUSION", in_circles, ""));
  if (frame_percent) {
    copy.push_back(ChartHeadLine("SHARE OF FRAME WIDTH", *frame_percent, "PERCENT"));
  }

  Report& report = outcome.report;
  Field background_field{"background_distance", {}};
  if (typed_background) background_field.value = *typed_background;
  // Here coc_mm holds the circle actually used, even under the two-minute rule, because
  // blur_in_cocs can only be read against it.
  report.top = {{"focal_length_mm", FocalLengthMm},
                {"f_number", Aperture},
                {"subject_distance", typed_subject},
                background_field,
                {"unit", std::string(DistanceUnitName(unit))},
                {"blur_mm", blur},
                {"coc_mm", circle},
                {"blur_in_cocs", in_circles}};
  // Added before the CSV line is copied from the record, so that both carry it. Without a sensor
  // the field is left out altogether, not written as null.
  if (frame_percent) report.top.push_back({"frame_percent", *frame_percent});
  report.csv_lines = {report.top};
  return outcome;
}

}  // namespace

// clang-format off
const Subcommand& BackgroundBlurCommand() {
  // The handler reads the first three positionals unconditionally and tests for the fourth, which
  // is what the bounds of 3 and 4 arguments stand for.
  static const Subcommand command =
    {.name = "blur",
     .printout_title = kBlurPrintoutTitle,
     .summary = "the blur disc of a background behind a subject in focus",
     .usage = "lumivant blur FOCAL F-NUMBER SUBJECT [BACKGROUND] [--unit in|ft|m|cm|mm] "
              "[--coc MM | --sensor NAME|WxH] [--format text|csv|json] [--crlf] "
              "[--printer [PATH]]",
     .details =
     "Prints how large a point of the background is on the sensor, for a lens of FOCAL\n"
     "millimetres at F-NUMBER focused on a subject at SUBJECT inches: the blur disc\n"
     "f^2 |b - s| / (N b (s - f)) mm for a background at BACKGROUND (b), or f^2 / (N (s - f))\n"
     "for a background at infinity (BACKGROUND left out, or inf). A background nearer than\n"
     "the subject is a foreground, blurred the same way. FOCAL and F-NUMBER must be above 0,\n"
     "SUBJECT and BACKGROUND beyond the focal length.\n"
     "The disc is also given in circles of confusion: --coc MM, --sensor NAME or WxH (as for\n"
     "dof, lumivant help sensors), else 2 minutes of arc at the lens. With --sensor, the disc\n"
     "as a share of the frame's width (its longer side) too.\n"
     "--unit as for dof: SUBJECT and BACKGROUND in inches (the default), feet, metres,\n"
     "centimetres or millimetres.\n"
     "  Example: lumivant blur 85 1.8 2 10 --unit m --sensor full-frame\n"
     "\n"
     "Fields: focal_length_mm, f_number, subject_distance, background_distance (null, or an\n"
     "empty CSV field, for infinity), unit, blur_mm, coc_mm (the circle the disc is measured\n"
     "in), blur_in_cocs, and with --sensor frame_percent. One CSV line.\n"
     "Example: lumivant blur 50 1.8 1.5 --unit m\n",
     .positionals = {"FOCAL", "F-NUMBER", "SUBJECT", "[BACKGROUND]"},
     .fewest_arguments = 3,
     .most_arguments = 4,
     .run = &BackgroundBlur};
  return command;
}
// clang-format on

}  // namespace lumivant
