#include "cli/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/picture_numbers.h"
#include "cli/report.h"
#include "cli/svg_text.h"

namespace lumivant {

namespace {

// The page, in SVG user units (one pixel each where a viewer shows it at its own size).
constexpr double kWidth = 900;
constexpr double kPlotLeft = 90;    // the f-numbers stand left of it
constexpr double kPlotRight = 740;  // the hyperfocal distances stand right of it
constexpr double kFirstBandTop = 96;
constexpr double kBandPitch = 26;
constexpr double kBandHeight = 16;
// The axis's intervals, at most: a step cuts the span of the distances into at most one fewer,
// and rounding the axis's ends out to whole steps, with one step beyond the farthest distance,
// adds at most one.
constexpr int kMostAxisIntervals = 9;

constexpr std::string_view kBandColour = "#3f6fb0";
constexpr std::string_view kHyperfocalColour = "#c0392b";
constexpr std::string_view kFocusColour = "#e08a00";
constexpr std::string_view kGridColour = "#dddddd";

// One band as written: its distances in the written unit, and its row as the chart writes it.
struct Band {
  std::string label;  // at its left: "f/2.8", "frame 1"
  double near;
  std::optional<double> far;  // nothing where the chart says INFINITY
  double mark;                // marked on the band where the axis holds it
  std::string_view mark_colour;
  std::string note;        // at its right: "H 47.7 m"
  std::string note_title;  // the note's exact value: "H 47.74649 m"
  std::string title;
};

// The distance axis: from `low` to `high` in steps of `step`, all in the written unit.
struct Axis {
  double low;
  double high;
  double step;
  double X(double distance) const {
    return kPlotLeft + (distance - low) / (high - low) * (kPlotRight - kPlotLeft);
  }
  bool Holds(double distance) const { return distance >= low && distance <= high; }
};

std::vector<Band> Bands(const DepthOfFieldValues& values) {
  const std::string label(ChartUnitLabel(WrittenUnit(values)));
  std::vector<Band> bands;
  for (const ChartRow& row : ChartRows(values)) {
    const RowDistances& d = row.distances;
    const float near = WrittenDistance(values, d.NearLimit);
    const float hyperfocal = WrittenDistance(values, d.HyperfocalDistance);
    Band band{"f/" + ChartDigits(row.Aperture),
              near,
              std::nullopt,
              hyperfocal,
              kHyperfocalColour,
              "H " + ThreeSignificantDigits(hyperfocal) + " " + label,
              "H " + ChartDigits(hyperfocal) + " " + label,
              ""};
    band.title = "f/" + ChartDigits(row.Aperture) + ": " + ChartDigits(near) + " to ";
    // As on the chart, a far limit of zero is finite; only a negative one is INFINITY.
    if (d.FarLimit < 0) {
      band.title += "INFINITY";
    } else {
      const float far = WrittenDistance(values, d.FarLimit);
      band.far = far;
      band.title += ChartDigits(far) + " " + label;
    }
    bands.push_back(band);
  }
  return bands;
}

// The least step of 1, 2 or 5 times a power of ten that cuts `span` into at most
// kMostAxisIntervals - 1, so that the axis around it has at most kMostAxisIntervals.
double AxisStep(double span) {
  const double least = span / (kMostAxisIntervals - 1);
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (double multiple : {1.0, 2.0, 5.0}) {
    if (multiple * power >= least) return multiple * power;
  }
  return 10 * power;
}

// To a step beyond the farthest finite distance, so that a band ending at the right edge is
// always one whose far limit is INFINITY; from 0 (or the lowest distance, if below), or with
// `from_zero` false from the whole step at or below the nearest distance, so that a plan far from
// the lens is not squeezed into the axis's end.
Axis DistanceAxis(const std::vector<Band>& bands, const std::vector<double>& focuses,
                  bool from_zero = true) {
  double low = from_zero ? 0 : std::numeric_limits<double>::infinity();
  double high = focuses.empty() ? 0 : focuses.front();
  for (double focus : focuses) {
    low = std::min(low, focus);
    high = std::max(high, focus);
  }
  for (const Band& band : bands) {
    low = std::min(low, band.near);
    high = std::max(high, band.near);
    if (band.far) {
      low = std::min(low, *band.far);
      high = std::max(high, *band.far);
    }
  }
  if (!std::isfinite(low)) low = 0;
  if (!(high > low)) high = low + 1;
  const double step = AxisStep(high - low);
  return {std::floor(low / step) * step, (std::floor(high / step) + 1) * step, step};
}

void AddHeading(std::string& svg, const DepthOfFieldValues& values, const std::string& focus) {
  const std::string lens = ChartDigits(values.FocalLengthMm);
  const std::string circle = CircleWords(values.CircleOfConfusionMm);
  svg += "<text x=\"16\" y=\"26\" font-size=\"16\" font-weight=\"bold\">Depth of field: " +
         SvgEscaped(lens) + " mm lens focused at " + SvgEscaped(focus) + "</text>\n";
  // The options that change the rows are named; without them the heading stays as it was.
  const std::string model = values.ThinLens ? "; thin-lens formulas" : "";
  svg += "<text x=\"16\" y=\"46\">Circle of confusion: " + SvgEscaped(circle) + "; apertures in " +
         StopWords(values) + model + "</text>\n";
  svg +=
      "<text x=\"16\" y=\"64\" fill=\"#555555\">Each band runs from the near to the far "
      "limit; the red mark is the hyperfocal distance, H at the right</text>\n";
}

void AddAxis(std::string& svg, const Axis& axis, double axis_y, DistanceUnit unit) {
  const int intervals = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
  for (int i = 0; i <= intervals; ++i) {
    const double distance = axis.low + i * axis.step;
    const std::string x = SvgNumber(axis.X(distance));
    svg += "<line x1=\"" + x + "\" y1=\"" + SvgNumber(kFirstBandTop - 6) + "\" x2=\"" + x +
           "\" y2=\"" + SvgNumber(axis_y) + "\" stroke=\"" + std::string(kGridColour) + "\"/>\n";
    svg += "<line x1=\"" + x + "\" y1=\"" + SvgNumber(axis_y) + "\" x2=\"" + x + "\" y2=\"" +
           SvgNumber(axis_y + 5) + "\" stroke=\"black\"/>\n";
    svg += "<text class=\"tick\" x=\"" + x + "\" y=\"" + SvgNumber(axis_y + 19) +
           "\" text-anchor=\"middle\">" + SvgEscaped(PictureDigits(static_cast<float>(distance))) +
           "</text>\n";
  }
  svg += "<line x1=\"" + SvgNumber(kPlotLeft) + "\" y1=\"" + SvgNumber(axis_y) + "\" x2=\"" +
         SvgNumber(kPlotRight) + "\" y2=\"" + SvgNumber(axis_y) + "\" stroke=\"black\"/>\n";
  svg += "<text x=\"" + SvgNumber((kPlotLeft + kPlotRight) / 2) + "\" y=\"" +
         SvgNumber(axis_y + 38) + "\" text-anchor=\"middle\">distance in " +
         std::string(DistanceUnitName(unit)) + "</text>\n";
}

void AddBand(std::string& svg, const Band& band, const Axis& axis, double top) {
  const double near_x = axis.X(band.near);
  const double far_x = band.far ? axis.X(*band.far) : kPlotRight;
  const double left = std::min(near_x, far_x);
  const double right = std::max(near_x, far_x);
  const std::string middle = SvgNumber(top + kBandHeight / 2);
  svg += "<g class=\"band\">\n<title>" + SvgEscaped(band.title) + "</title>\n";
  svg += "<rect x=\"" + SvgNumber(left) + "\" y=\"" + SvgNumber(top) + "\" width=\"" +
         SvgNumber(right - left) + "\" height=\"" + SvgNumber(kBandHeight) + "\" fill=\"" +
         std::string(kBandColour) + "\"/>\n";
  // Open to the right: the band goes on past the edge of the axis.
  if (!band.far) {
    svg += "<polygon points=\"" + SvgNumber(kPlotRight) + "," + SvgNumber(top - 3) + " " +
           SvgNumber(kPlotRight + 10) + "," + middle + " " + SvgNumber(kPlotRight) + "," +
           SvgNumber(top + kBandHeight + 3) + "\" fill=\"" + std::string(kBandColour) + "\"/>\n";
  }
  svg += "</g>\n";
  if (axis.Holds(band.mark)) {
    const std::string x = SvgNumber(axis.X(band.mark));
    svg += "<line x1=\"" + x + "\" y1=\"" + SvgNumber(top - 3) + "\" x2=\"" + x + "\" y2=\"" +
           SvgNumber(top + kBandHeight + 3) + "\" stroke=\"" + std::string(band.mark_colour) +
           "\" stroke-width=\"2\"/>\n";
  }
  const std::string baseline = SvgNumber(top + kBandHeight - 3);
  svg += "<text x=\"" + SvgNumber(kPlotLeft - 10) + "\" y=\"" + baseline +
         "\" text-anchor=\"end\">" + SvgEscaped(band.label) + "</text>\n";
  // The note rounded for reading, its exact value where the pointer shows it.
  svg += "<g class=\"note\">\n<title>" + SvgEscaped(band.note_title) + "</title>\n";
  svg += "<text x=\"" + SvgNumber(kPlotRight + 18) + "\" y=\"" + baseline + "\" fill=\"" +
         std::string(band.mark_colour) + "\">" + SvgEscaped(band.note) + "</text>\n</g>\n";
}

// The page and its heading's opening, the band's axis, and the bands.
std::string PictureStart(double height) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + SvgNumber(kWidth) +
         "\" height=\"" + SvgNumber(height) + "\" viewBox=\"0 0 " + SvgNumber(kWidth) + " " +
         SvgNumber(height) +
         "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n";
  return svg;
}

void AddBands(std::string& svg, const std::vector<Band>& bands, const Axis& axis) {
  for (std::size_t i = 0; i < bands.size(); ++i) {
    AddBand(svg, bands[i], axis, kFirstBandTop + static_cast<double>(i) * kBandPitch);
  }
}

double AxisY(const std::vector<Band>& bands) {
  return kFirstBandTop + static_cast<double>(bands.size()) * kBandPitch;
}

void AddFocusLine(std::string& svg, const Axis& axis, double focus, double axis_y) {
  const std::string x = SvgNumber(axis.X(focus));
  svg += "<line x1=\"" + x + "\" y1=\"" + SvgNumber(kFirstBandTop - 8) + "\" x2=\"" + x +
         "\" y2=\"" + SvgNumber(axis_y) + "\" stroke=\"" + std::string(kFocusColour) +
         "\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>\n";
  svg += "<text x=\"" + x + "\" y=\"" + SvgNumber(kFirstBandTop - 12) +
         "\" text-anchor=\"middle\" " + "fill=\"" + std::string(kFocusColour) + "\">focus</text>\n";
}

}  // namespace

std::string DepthOfFieldSvg(const DepthOfFieldValues& values) {
  const std::vector<Band> bands = Bands(values);
  const DistanceUnit unit = WrittenUnit(values);
  const float focus = WrittenFocusDistance(values);
  const Axis axis = DistanceAxis(bands, {focus});
  const double axis_y = AxisY(bands);
  const double height = axis_y + 56;

  std::string svg = PictureStart(height);
  svg += "<title>LUMIVANT depth-of-field chart</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + SvgNumber(kWidth) + "\" height=\"" + SvgNumber(height) +
         "\" fill=\"white\"/>\n";
  AddHeading(svg, values, PictureDigits(focus) + " " + std::string(ChartUnitLabel(unit)));
  AddAxis(svg, axis, axis_y, unit);
  AddBands(svg, bands, axis);
  AddFocusLine(svg, axis, focus, axis_y);
  svg += "</svg>\n";
  return svg;
}

std::string FocusStackSvg(const FocusStackValues& stack) {
  const DistanceUnit unit = stack.Unit;
  const std::string label(ChartUnitLabel(unit));
  std::vector<Band> bands;
  std::vector<double> focuses;
  for (std::size_t i = 0; i < stack.frames.size(); ++i) {
    const StackFrame& frame = stack.frames[i];
    const float focus = DistanceInUnit(frame.FocusDistance, unit);
    const float near = DistanceInUnit(frame.NearLimit, unit);
    Band band{"frame " + std::to_string(i + 1),
              near,
              std::nullopt,
              focus,
              kFocusColour,
              "focus " + ThreeSignificantDigits(focus) + " " + label,
              "focus " + ChartDigits(focus) + " " + label,
              ""};
    band.title = "frame " + std::to_string(i + 1) + ": focus at " + ChartDigits(focus) + ", " +
                 ChartDigits(near) + " to ";
    if (frame.FarLimit) {
      const float far = DistanceInUnit(*frame.FarLimit, unit);
      band.far = far;
      band.title += ChartDigits(far) + " " + label;
    } else {
      band.title += "INFINITY";
    }
    focuses.push_back(focus);
    bands.push_back(band);
  }
  // The plan's own span: a stack close to the lens spans millimetres, far from 0.
  const Axis axis = DistanceAxis(bands, focuses, false);
  const double axis_y = AxisY(bands);
  const double height = axis_y + 56;

  std::string svg = PictureStart(height);
  svg += "<title>LUMIVANT focus stack</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + SvgNumber(kWidth) + "\" height=\"" + SvgNumber(height) +
         "\" fill=\"white\"/>\n";
  const float hyperfocal = DistanceInUnit(stack.HyperfocalDistance, unit);
  svg += "<text x=\"16\" y=\"26\" font-size=\"16\" font-weight=\"bold\">Focus stack: " +
         SvgEscaped(ChartDigits(stack.FocalLengthMm)) + " mm lens at f/" +
         SvgEscaped(ChartDigits(stack.Aperture)) + ", " + std::to_string(stack.frames.size()) +
         (stack.frames.size() == 1 ? " frame" : " frames") + "</text>\n";
  svg += "<text x=\"16\" y=\"46\">Circle of confusion: " +
         SvgEscaped(CircleWords(stack.CircleOfConfusionMm)) + "; hyperfocal distance " +
         SvgEscaped(ThreeSignificantDigits(hyperfocal)) + " " + SvgEscaped(label) + "<title>" +
         SvgEscaped(ChartDigits(hyperfocal)) + " " + SvgEscaped(label) + "</title></text>\n";
  svg +=
      "<text x=\"16\" y=\"64\" fill=\"#555555\">Each band is one frame's zone of sharpness, "
      "nearest first; the orange mark is where to focus</text>\n";
  AddAxis(svg, axis, axis_y, unit);
  AddBands(svg, bands, axis);
  svg += "</svg>\n";
  return svg;
}

}  // namespace lumivant
