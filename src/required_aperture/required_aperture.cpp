#include "required_aperture/required_aperture.h"

#include <string>

#include "console/arithmetic.h"
#include "depth_of_field/circle_of_confusion.h"
#include "depth_of_field/optical_constants.h"

namespace lumivant {

float WrittenLimit(const RequiredApertureValues& values, float inches,
                   const std::optional<float>& typed) {
  return typed ? *typed : DistanceInUnit(inches, values.Unit);
}

namespace {

// The unit as the sentences name it, spelt as their "millimeter lens" is.
std::string_view SentenceUnitName(DistanceUnit unit) {
  switch (unit) {
    case DistanceUnit::Inches:
      return "inches";
    case DistanceUnit::Feet:
      return "feet";
    case DistanceUnit::Metres:
      return "meters";
    case DistanceUnit::Centimetres:
      return "centimeters";
    case DistanceUnit::Millimetres:
      return "millimeters";
  }
  return "inches";
}

// The five lines of the result, as the screen and the printer share them; the screen moves each
// to the second print zone first.
std::vector<Statement> ResultLines(const RequiredApertureValues& values) {
  const std::string unit_name(SentenceUnitName(values.Unit));
  return {
      {{"For a desired near depth of field limit of", SameLine},
       {WrittenLimit(values, values.DesiredNearLimit, values.TypedNearLimit), SameLine},
       {unit_name, EndLine}},
      {{"and a desired far depth of field limit of", SameLine},
       {WrittenLimit(values, values.DesiredFarLimit, values.TypedFarLimit), SameLine},
       {unit_name, EndLine}},
      {{"with your", SameLine},
       {values.FocalLengthMm, SameLine},
       {"millimeter lens, you must focus on a point", EndLine}},
      {{"that is", SameLine},
       {DistanceInUnit(values.FocusDistance, values.Unit), SameLine},
       {unit_name + " away and you must use as your aperture", EndLine}},
      {{"setting f/", SameLine}, {values.RequiredAperture, EndLine}},
  };
}

}  // namespace

RequiredApertureValues ComputeRequiredAperture(float FocalLengthMm, float DesiredNearLimit,
                                               float DesiredFarLimit,
                                               std::optional<float> CircleOfConfusionMm) {
  RequiredApertureValues values;
  values.FocalLengthMm = FocalLengthMm;
  values.DesiredNearLimit = DesiredNearLimit;
  values.DesiredFarLimit = DesiredFarLimit;
  values.CircleOfConfusionMm = CircleOfConfusionMm;
  values.FocalLengthIn = Store(Divide(FocalLengthMm, MM_PER_INCH));

  const Extended n = DesiredNearLimit;
  const Extended f = DesiredFarLimit;
  const Extended c = CircleOfConfusionAngle(CircleOfConfusionMm, FocalLengthMm);

  // 2 n f / (n + f), in the order that fixes its rounding.
  const Extended t1 = n + f;
  const Extended t2 = Divide(2, t1);
  const Extended t3 = t2 * n;
  values.FocusDistance = Store(t3 * f);

  // The near-limit formula solved for the f-number, from the focus distance as stored.
  const Extended s = values.FocusDistance;
  const Extended u1 = s - n;
  const Extended u2 = n * s;
  const Extended u3 = u2 * c;
  const Extended u4 = Divide(u1, u3);
  values.RequiredAperture = Store(u4 * values.FocalLengthIn);
  return values;
}

void DrawResultScreen(Output& out, const RequiredApertureValues& values) {
  out.ClearScreen();
  out.PlaceCursor(10, std::nullopt);
  for (Statement line : ResultLines(values)) {
    line.insert(line.begin(), Item("", NextZone));
    out.Write(line);
  }
  out.Write({{"", EndLine}});
  for (const char* option :
       {"(P)rint out above results", "(S)tart procedure over again", "(R)eturn to main menu"}) {
    out.PlaceCursor(std::nullopt, 20);
    out.Write({{option, EndLine}});
  }
  out.Write({{"", EndLine}});
  out.PlaceCursor(std::nullopt, 20);
  out.Write({{"Select:", SameLine}});
}

std::vector<Statement> RequiredAperturePrinterCopy(const RequiredApertureValues& values) {
  std::vector<Statement> copy = {{{"", EndLine}}};
  for (Statement& line : ResultLines(values)) copy.push_back(std::move(line));
  // After the sentence, not inside it: the lens line runs on into the focus distance.
  if (values.CircleOfConfusionMm) {
    copy.push_back({{"with a circle of confusion of", SameLine},
                    {*values.CircleOfConfusionMm, SameLine},
                    {"millimeters", EndLine}});
  }
  return copy;
}

}  // namespace lumivant
