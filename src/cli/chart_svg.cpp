#include "cli/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/report.h"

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
  float aperture;
  double near;
  std::optional<double> far;  // nothing where the chart says INFINITY
  double hyperfocal;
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

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::vector<Band> Bands(const DepthOfFieldValues& values) {
  const std::string label(ChartUnitLabel(WrittenUnit(values)));
  std::vector<Band> bands;
  for (const ChartRow& row : ChartRows(values)) {
    const RowDistances& d = row.distances;
    const float near = WrittenDistance(values, d.NearLimit);
    Band band{row.Aperture, near, std::nullopt, WrittenDistance(values, d.HyperfocalDistance), ""};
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

// From 0 (or the lowest distance, if below) to a step beyond the farthest finite distance, so
// that a band ending at the right edge is always one whose far limit is INFINITY.
Axis DistanceAxis(const std::vector<Band>& bands, double focus) {
  double low = std::min(0.0, focus);
  double high = focus;
  for (const Band& band : bands) {
    low = std::min(low, band.near);
    high = std::max(high, band.near);
    if (band.far) {
      low = std::min(low, *band.far);
      high = std::max(high, *band.far);
    }
  }
  if (!(high > low)) high = low + 1;
  const double step = AxisStep(high - low);
  return {std::floor(low / step) * step, (std::floor(high / step) + 1) * step, step};
}

void AddHeading(std::string& svg, const DepthOfFieldValues& values, const std::string& focus) {
  const std::string lens = ChartDigits(values.FocalLengthMm);
  const std::string circle = values.CircleOfConfusionMm
                                 ? ChartDigits(*values.CircleOfConfusionMm) + " mm"
                                 : "2 minutes of arc at the lens";
  static constexpr std::string_view kStops[] = {"full stops", "half stops", "third stops"};
  const std::string_view stops = kStops[std::clamp(values.RowsPerStop, 1, 3) - 1];
  svg += "<text x=\"16\" y=\"26\" font-size=\"16\" font-weight=\"bold\">Depth of field: " +
         Escaped(lens) + " mm lens focused at " + Escaped(focus) + "</text>\n";
  svg += "<text x=\"16\" y=\"46\">Circle of confusion: " + Escaped(circle) + "; apertures in " +
         std::string(stops) + "</text>\n";
  svg +=
      "<text x=\"16\" y=\"64\" fill=\"#555555\">Each band runs from the near to the far "
      "limit; the red mark is the hyperfocal distance, H at the right</text>\n";
}

void AddAxis(std::string& svg, const Axis& axis, double axis_y, DistanceUnit unit) {
  const int intervals = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
  for (int i = 0; i <= intervals; ++i) {
    const double distance = axis.low + i * axis.step;
    const std::string x = Number(axis.X(distance));
    svg += "<line x1=\"" + x + "\" y1=\"" + Number(kFirstBandTop - 6) + "\" x2=\"" + x +
           "\" y2=\"" + Number(axis_y) + "\" stroke=\"" + std::string(kGridColour) + "\"/>\n";
    svg += "<line x1=\"" + x + "\" y1=\"" + Number(axis_y) + "\" x2=\"" + x + "\" y2=\"" +
           Number(axis_y + 5) + "\" stroke=\"black\"/>\n";
    svg += "<text class=\"tick\" x=\"" + x + "\" y=\"" + Number(axis_y + 19) +
           "\" text-anchor=\"middle\">" + Escaped(ChartDigits(static_cast<float>(distance))) +
           "</text>\n";
  }
  svg += "<line x1=\"" + Number(kPlotLeft) + "\" y1=\"" + Number(axis_y) + "\" x2=\"" +
         Number(kPlotRight) + "\" y2=\"" + Number(axis_y) + "\" stroke=\"black\"/>\n";
  svg += "<text x=\"" + Number((kPlotLeft + kPlotRight) / 2) + "\" y=\"" + Number(axis_y + 38) +
         "\" text-anchor=\"middle\">distance in " + std::string(DistanceUnitName(unit)) +
         "</text>\n";
}

void AddBand(std::string& svg, const Band& band, const Axis& axis, double top) {
  const double near_x = axis.X(band.near);
  const double far_x = band.far ? axis.X(*band.far) : kPlotRight;
  const double left = std::min(near_x, far_x);
  const double right = std::max(near_x, far_x);
  const std::string middle = Number(top + kBandHeight / 2);
  svg += "<g class=\"band\">\n<title>" + Escaped(band.title) + "</title>\n";
  svg += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
         Number(right - left) + "\" height=\"" + Number(kBandHeight) + "\" fill=\"" +
         std::string(kBandColour) + "\"/>\n";
  // Open to the right: the band goes on past the edge of the axis.
  if (!band.far) {
    svg += "<polygon points=\"" + Number(kPlotRight) + "," + Number(top - 3) + " " +
           Number(kPlotRight + 10) + "," + middle + " " + Number(kPlotRight) + "," +
           Number(top + kBandHeight + 3) + "\" fill=\"" + std::string(kBandColour) + "\"/>\n";
  }
  svg += "</g>\n";
  if (axis.Holds(band.hyperfocal)) {
    const std::string x = Number(axis.X(band.hyperfocal));
    svg += "<line x1=\"" + x + "\" y1=\"" + Number(top - 3) + "\" x2=\"" + x + "\" y2=\"" +
           Number(top + kBandHeight + 3) + "\" stroke=\"" + std::string(kHyperfocalColour) +
           "\" stroke-width=\"2\"/>\n";
  }
  const std::string baseline = Number(top + kBandHeight - 3);
  svg += "<text x=\"" + Number(kPlotLeft - 10) + "\" y=\"" + baseline +
         "\" text-anchor=\"end\">f/" + Escaped(ChartDigits(band.aperture)) + "</text>\n";
  svg += "<text x=\"" + Number(kPlotRight + 18) + "\" y=\"" + baseline + "\" fill=\"" +
         std::string(kHyperfocalColour) + "\">H " +
         Escaped(ChartDigits(static_cast<float>(band.hyperfocal))) + "</text>\n";
}

void AddFocusLine(std::string& svg, const Axis& axis, double focus, double axis_y) {
  const std::string x = Number(axis.X(focus));
  svg += "<line x1=\"" + x + "\" y1=\"" + Number(kFirstBandTop - 8) + "\" x2=\"" + x + "\" y2=\"" +
         Number(axis_y) + "\" stroke=\"" + std::string(kFocusColour) +
         "\" stroke-width=\"1.5\" stroke-dasharray=\"4 3\"/>\n";
  svg += "<text x=\"" + x + "\" y=\"" + Number(kFirstBandTop - 12) + "\" text-anchor=\"middle\" " +
         "fill=\"" + std::string(kFocusColour) + "\">focus</text>\n";
}

}  // namespace

std::string DepthOfFieldSvg(const DepthOfFieldValues& values) {
  const std::vector<Band> bands = Bands(values);
  const DistanceUnit unit = WrittenUnit(values);
  const float focus = WrittenFocusDistance(values);
  const Axis axis = DistanceAxis(bands, focus);
  const double axis_y = kFirstBandTop + static_cast<double>(bands.size()) * kBandPitch;
  const double height = axis_y + 56;

  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + Number(kWidth) +
         "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(kWidth) + " " +
         Number(height) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"12\">\n";
  svg += "<title>LUMIVANT depth-of-field chart</title>\n";
  svg += "<rect x=\"0\" y=\"0\" width=\"" + Number(kWidth) + "\" height=\"" + Number(height) +
         "\" fill=\"white\"/>\n";
  AddHeading(svg, values, ChartDigits(focus) + " " + std::string(ChartUnitLabel(unit)));
  AddAxis(svg, axis, axis_y, unit);
  for (std::size_t i = 0; i < bands.size(); ++i) {
    AddBand(svg, bands[i], axis, kFirstBandTop + static_cast<double>(i) * kBandPitch);
  }
  AddFocusLine(svg, axis, focus, axis_y);
  svg += "</svg>\n";
  return svg;
}

}  // namespace lumivant
