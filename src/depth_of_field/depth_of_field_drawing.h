#pragma once

#include <optional>
#include <vector>

#include "console/output.h"
#include "depth_of_field/distance_unit.h"

namespace lumivant {

// The values of one visit to the depth-of-field chart: what was typed, and how the chart is
// being shown.
struct DepthOfFieldValues {
  float FocalLengthMm = 0;
  float WidestAperture = 0;
  float SmallestAperture = 0;
  float FocusDistance = 0;  // inches
  bool FeetMode = false;    // distances are written in feet
  bool PrintPass = false;   // the drawing goes to the printer too
  // How the command line may draw it; the screens keep inches, the two-minute rule and full
  // stops.
  DistanceUnit Unit = DistanceUnit::Inches;  // of written distances, where FeetMode is false
  // A diameter in millimetres in place of the two-minute rule.
  std::optional<float> CircleOfConfusionMm = std::nullopt;
  int RowsPerStop = 1;  // 1 full stops, 2 half stops, 3 third stops
  // The focused distance as it was typed in Unit, which the chart writes as it was read rather
  // than converted to inches and back; the screens type inches and leave it empty.
  std::optional<float> TypedFocusDistance = std::nullopt;
  // The f-numbers a lens is marked with (2.8, 5.6, 11) in place of the computed series.
  bool MarkedStops = false;
  // The thin-lens formulas, which keep the focal length in the distances, in place of the
  // chart's own.
  bool ThinLens = false;
  // A line under the heading that says from which aperture of the chart the Airy disc is
  // larger than the circle of confusion.
  bool Diffraction = false;
};

// One row's distances, in inches; feet are applied only when they are written.
struct RowDistances {
  float NearLimit;
  float FarLimit;  // negative when the focused distance lies beyond the hyperfocal distance
  float HyperfocalDistance;
};

// The near and far limits and the hyperfocal distance of the row for `Aperture`, each stored to
// single precision at its own point, by the chart's formulas or the thin-lens ones. Raises
// "Division by zero" or "Overflow" where a divisor is zero or a stored value leaves the single
// range.
RowDistances ComputeRowDistances(const DepthOfFieldValues& values, float Aperture);

// The unit the chart writes its distances in: feet in feet mode, else the chosen unit.
DistanceUnit WrittenUnit(const DepthOfFieldValues& values);

// A distance as the chart writes it: in inches as stored, or converted to the written unit and
// stored (divided by 12 in feet mode).
float WrittenDistance(const DepthOfFieldValues& values, float inches);

// The focused distance as the chart writes it: as typed where it was typed in the written unit,
// else converted as WrittenDistance converts it.
float WrittenFocusDistance(const DepthOfFieldValues& values);

// One row of the chart: its aperture and distances, as stored.
struct ChartRow {
  float Aperture;
  RowDistances distances;
};

// The rows of one drawing: the widest aperture, then the aperture series above it (full, half
// or third stops, computed or as marked) while it stays below the smallest aperture plus 1.
std::vector<ChartRow> ChartRows(const DepthOfFieldValues& values);

// What one print pass sends, as the screen shows it too: the lens line (and, for a circle of
// confusion given as a diameter, a line that says so), the two parts of the head line, 80
// single dashes, then one statement per row. Each element is one printer
// statement, sent again whole after a device fault or an out-of-paper report.
std::vector<Statement> DepthOfFieldPrinterCopy(const DepthOfFieldValues& values);

// Draws the chart from the cursor on (callers clear the screen first): the lens line, the
// column heads, the rule, and one row per aperture from the widest one through the full-stop
// series up to the smallest. On a print pass the heading follows on the printer once it is on
// the screen, and each row right after its screen line. A row value or series member that
// cannot be computed or stored raises "Division by zero" or "Overflow".
void DrawChart(Output& out, const DepthOfFieldValues& values);

// A line of a chart's head, from the third print zone on: "  LENS = 50 MILLIMETERS" for
// ("LENS", 50, "MILLIMETERS"); the value ends the line where there is no unit.
Statement ChartHeadLine(std::string_view name, float value, std::string_view unit);

// The rule under a chart's column heads: one statement per dash, so that the last one fills
// the line and the rows start on the next.
void AppendChartRule(std::vector<Statement>& copy);

// The choices under the chart, ending with the cursor after "Select: ".
void DrawSubMenu(Output& out);

}  // namespace lumivant
