#include "depth_of_field/depth_of_field_drawing.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/diffraction.h"
#include "depth_of_field/optical_constants.h"
#include "depth_of_field/stop_series.h"

namespace lumivant {

namespace {

// The thin-lens limits s D / (D -+ (s - f) c) and hyperfocal distance D / c + f, each operation
// in the order that fixes its rounding: the focal length f moves every distance by its own
// length, which the chart's formulas leave out.
RowDistances ThinLensDistances(Extended s, float FocalLengthIn, float ApertureDiameter,
                               Extended c) {
  const Extended f = FocalLengthIn;
  const Extended D = ApertureDiameter;
  const Extended spread = (s - f) * c;
  const float FarLimit = Store(Divide(s, D - spread) * D);
  const float NearLimit = Store(Divide(s, D + spread) * D);
  const float HyperfocalDistance = Store(Divide(D, c) + f);
  return {NearLimit, FarLimit, HyperfocalDistance};
}

}  // namespace

RowDistances ComputeRowDistances(const DepthOfFieldValues& values, float Aperture) {
  const float FocalLengthIn = Store(Divide(values.FocalLengthMm, MM_PER_INCH));
  const float ApertureDiameter = Store(Divide(FocalLengthIn, Aperture));
  const Extended s = values.FocusDistance;
  const Extended c = CircleOfConfusionAngle(values.CircleOfConfusionMm, values.FocalLengthMm);
  if (values.ThinLens) return ThinLensDistances(s, FocalLengthIn, ApertureDiameter, c);

  // s D / (D - s c) and s D / (D + s c), each in the order that fixes its rounding.
  const Extended t1 = s * c;
  const Extended t2 = ApertureDiameter - t1;
  const Extended t3 = Divide(s, t2);
  const Extended t4 = t3 * s;
  const Extended t5 = t4 * c;
  const float FarLimit = Store(t5 + s);

  const Extended u1 = s * c;
  const Extended u2 = u1 + ApertureDiameter;
  const Extended u3 = Divide(s, u2);
  const Extended u4 = u3 * s;
  const Extended u5 = u4 * c;
  const float NearLimit = Store(s - u5);

  const float HyperfocalDistance = Store(Divide(ApertureDiameter, c));
  return {NearLimit, FarLimit, HyperfocalDistance};
}

DistanceUnit WrittenUnit(const DepthOfFieldValues& values) {
  return values.FeetMode ? DistanceUnit::Feet : values.Unit;
}

float WrittenDistance(const DepthOfFieldValues& values, float inches) {
  return DistanceInUnit(inches, WrittenUnit(values));
}

float WrittenFocusDistance(const DepthOfFieldValues& values) {
  if (values.TypedFocusDistance && !values.FeetMode) return *values.TypedFocusDistance;
  return WrittenDistance(values, values.FocusDistance);
}

namespace {

Statement RowStatement(const DepthOfFieldValues& values, const ChartRow& row) {
  const std::string_view UnitsLabel = ChartUnitLabel(WrittenUnit(values));
  const RowDistances& distances = row.distances;
  // A far limit of zero is finite; only a negative one means everything beyond is sharp.
  const Item far_item = distances.FarLimit < 0
                            ? Item(" INFINITY", NextZone)
                            : Item(WrittenDistance(values, distances.FarLimit), NextZone);
  return {{WrittenFocusDistance(values), SameLine},
          {UnitsLabel, NextZone},
          {row.Aperture, NextZone},
          {WrittenDistance(values, distances.NearLimit), NextZone},
          far_item,
          {WrittenDistance(values, distances.HyperfocalDistance), SameLine},
          {UnitsLabel, EndLine}};
}

std::optional<float> NextAperture(const DepthOfFieldValues& values, float& StopCount);

// Each aperture of the chart's rows, in order.
void ForEachAperture(const DepthOfFieldValues& values, const std::function<void(float)>& done) {
  std::optional<float> Aperture = values.WidestAperture;
  float StopCount = 0;
  while (Aperture && Extended{values.SmallestAperture} + 1 > *Aperture) {
    done(*Aperture);
    Aperture = NextAperture(values, StopCount);
  }
}

// The next stop above the widest aperture: the aperture series from where StopCount stands,
// skipping members not above the widest aperture or within STOP_MIN_RATIO of it. The series
// doubles every two, four or six steps, so whatever the widest aperture, Store raises
// "Overflow" by StopCount 769 at the latest: the search always ends. The marked series ends at
// f/128; past it there is no next stop.
std::optional<float> NextAperture(const DepthOfFieldValues& values, float& StopCount) {
  const float WidestAperture = values.WidestAperture;
  const std::span<const float> marked = MarkedApertureSeries(values.RowsPerStop);
  for (;;) {
    StopCount = Store(StopCount + Extended{1});
    if (values.MarkedStops && StopCount > static_cast<float>(marked.size())) return std::nullopt;
    const float Aperture = values.MarkedStops ? marked[static_cast<std::size_t>(StopCount) - 1]
                                              : ApertureSeriesMember(StopCount, values.RowsPerStop);
    if (Aperture <= WidestAperture) continue;
    if (Extended{WidestAperture} * STOP_MIN_RATIO > Aperture) continue;
    return Aperture;
  }
}

// The first aperture of the chart whose Airy disc is larger than the circle of confusion, or
// the last aperture, which none reaches.
Statement DiffractionLine(const DepthOfFieldValues& values) {
  const float circle =
      CircleOfConfusionDiameterMm(values.CircleOfConfusionMm, values.FocalLengthMm);
  std::optional<float> last;
  std::optional<float> first_limited;
  ForEachAperture(values, [&](float Aperture) {
    last = Aperture;
    if (!first_limited && DiffractionLimited(Aperture, circle)) first_limited = Aperture;
  });
  if (first_limited) {
    return {{"", NextZone},
            {"", NextZone},
            {"  DIFFRACTION-LIMITED FROM F/", SameLine},
            {*first_limited, EndLine}};
  }
  return {{"", NextZone},
          {"", NextZone},
          {"  NOT DIFFRACTION-LIMITED UP TO F/", SameLine},
          {last.value_or(values.WidestAperture), EndLine}};
}

std::vector<Statement> Heading(const DepthOfFieldValues& values) {
  std::vector<Statement> heading = {ChartHeadLine("LENS", values.FocalLengthMm, "MILLIMETERS")};
  if (values.CircleOfConfusionMm) {
    heading.push_back(
        ChartHeadLine("CIRCLE OF CONFUSION", *values.CircleOfConfusionMm, "MILLIMETERS"));
  }
  if (values.ThinLens) {
    heading.push_back({{"", NextZone}, {"", NextZone}, {"  MODEL = THIN LENS", EndLine}});
  }
  if (values.Diffraction) heading.push_back(DiffractionLine(values));
  // Two statements, so that a printer fault resends only the part that failed.
  heading.push_back({{" FOC. DIST.", NextZone},
                     {" APERTURE", NextZone},
                     {" NEAR LIMIT", NextZone},
                     {" FAR LIMIT", NextZone},
                     {"", SameLine}});
  heading.push_back({{" HYPERFOCAL DIST.", EndLine}});
  AppendChartRule(heading);
  return heading;
}

}  // namespace

Statement ChartHeadLine(std::string_view name, float value, std::string_view unit) {
  Statement line = {{"", NextZone}, {"", NextZone}, {"  " + std::string(name) + " =", SameLine}};
  if (unit.empty()) {
    line.push_back({value, EndLine});
  } else {
    line.push_back({value, SameLine});
    line.push_back({unit, EndLine});
  }
  return line;
}

void AppendChartRule(std::vector<Statement>& copy) {
  for (int i = 0; i < RULE_LENGTH; ++i) copy.push_back({{"-", SameLine}});
}

void ForEachChartRow(const DepthOfFieldValues& values,
                     const std::function<void(const ChartRow&)>& row_done) {
  ForEachAperture(values, [&](float Aperture) {
    row_done({Aperture, ComputeRowDistances(values, Aperture)});
  });
}

std::vector<ChartRow> ChartRows(const DepthOfFieldValues& values) {
  std::vector<ChartRow> rows;
  ForEachChartRow(values, [&](const ChartRow& row) { rows.push_back(row); });
  return rows;
}

std::vector<Statement> DepthOfFieldPrinterCopy(const DepthOfFieldValues& values) {
  std::vector<Statement> copy = Heading(values);
  ForEachChartRow(values, [&](const ChartRow& row) { copy.push_back(RowStatement(values, row)); });
  return copy;
}

void DrawChart(Output& out, const DepthOfFieldValues& values) {
  const std::vector<Statement> heading = Heading(values);
  for (const Statement& statement : heading) out.Write(statement);
  if (values.PrintPass) {
    for (const Statement& statement : heading) out.Print(statement);
  }
  // Row by row, each on the printer right after the screen, so that whatever was drawn before a
  // fault is on the screen and on paper.
  ForEachChartRow(values, [&](const ChartRow& row) {
    const Statement statement = RowStatement(values, row);
    out.Write(statement);
    if (values.PrintPass) out.Print(statement);
  });
}

void DrawSubMenu(Output& out) {
  out.Write({{"", EndLine}});
  out.Write({{"", EndLine}});
  for (const char* option : {"(E)nter another focused distance", "(C)onvert above chart to feet",
                             "(P)rint out above chart", "(R)eturn to main menu"}) {
    out.Write({{"", NextZone}, {option, EndLine}});
  }
  out.Write({{"", EndLine}});
  out.Write({{"", NextZone}, {"Select: ", SameLine}});
}

}  // namespace lumivant
