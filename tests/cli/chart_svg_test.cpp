#include "cli/chart_svg.h"

#include <expat.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "depth_of_field/distance_unit.h"
#include "e2e/scratch_files.h"
#include "support/printed_lines.h"

namespace lumivant {
namespace {

// --- the SVG as a tree of elements, read by a real XML parser ---

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;
  std::vector<std::unique_ptr<Element>> children;
  Element* parent = nullptr;

  double Number(const std::string& attribute) const {
    return std::strtod(attributes.at(attribute).c_str(), nullptr);
  }
  const Element* Child(const std::string& child_name) const {
    for (const auto& child : children) {
      if (child->name == child_name) return child.get();
    }
    return nullptr;
  }
  // Every element below this one (this one included) with the name, in document order.
  void Collect(const std::string& wanted, std::vector<const Element*>& found) const {
    if (name == wanted) found.push_back(this);
    for (const auto& child : children) child->Collect(wanted, found);
  }
};

struct Document {
  std::unique_ptr<Element> root;
  std::string error;  // empty when the text is well-formed XML
};

Document ParseXml(const std::string& text) {
  struct Builder {
    std::unique_ptr<Element> root;
    Element* current = nullptr;
  } builder;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& b = *static_cast<Builder*>(data);
        auto element = std::make_unique<Element>();
        element->name = name;
        for (int i = 0; attributes[i] != nullptr; i += 2) {
          element->attributes[attributes[i]] = attributes[i + 1];
        }
        element->parent = b.current;
        Element* raw = element.get();
        if (b.current == nullptr) {
          b.root = std::move(element);
        } else {
          b.current->children.push_back(std::move(element));
        }
        b.current = raw;
      },
      [](void* data, const XML_Char*) {
        auto& b = *static_cast<Builder*>(data);
        b.current = b.current->parent;
      });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto& b = *static_cast<Builder*>(data);
    if (b.current != nullptr) b.current->text.append(text, static_cast<std::size_t>(length));
  });
  Document document;
  if (XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR) {
    document.error = XML_ErrorString(XML_GetErrorCode(parser));
  }
  XML_ParserFree(parser);
  document.root = std::move(builder.root);
  return document;
}

// --- the SVG as rsvg-convert renders it ---

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  // The colour at a pixel as "#rrggbb".
  std::string Colour(double x, double y) const {
    const int column = static_cast<int>(x);
    const int row = static_cast<int>(y);
    if (column < 0 || row < 0 || column >= width || row >= height) return "outside";
    const unsigned char* pixel = &rgba[(static_cast<std::size_t>(row) * width + column) * 4];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", pixel[0], pixel[1], pixel[2]);
    return text;
  }
};

std::optional<Picture> Rendered(const std::string& svg) {
  e2e::TemporaryDirectory directory;
  const std::string svg_path = directory.path + "/chart.svg";
  const std::string png_path = directory.path + "/chart.png";
  std::ofstream(svg_path) << svg;
  const std::string command =
      std::string(RSVG_CONVERT) + " -f png -o '" + png_path + "' '" + svg_path + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, png_path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
    return std::nullopt;
  }
  return picture;
}

// --- what the chart writes, to hold the picture against ---

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The chart's rows, as its printout writes them, made into band titles: "f/APERTURE: NEAR to
// FAR UNIT", or "f/APERTURE: NEAR to INFINITY".
std::vector<std::string> TitlesFromThePrintout(const DepthOfFieldValues& values) {
  std::vector<std::string> titles;
  bool past_the_rule = false;  // the rows stand under the rule of dashes
  for (const std::string& line : testing::PrintedLines(DepthOfFieldPrinterCopy(values))) {
    if (!past_the_rule) {
      past_the_rule = line.starts_with("-----");
      continue;
    }
    const std::vector<std::string> w = Words(line);  // focus unit aperture near far hyper unit
    EXPECT_EQ(w.size(), 7u) << line;
    if (w.size() != 7) continue;
    titles.push_back("f/" + w[2] + ": " + w[3] + " to " + w[4] +
                     (w[4] == "INFINITY" ? "" : " " + w[6]));
  }
  return titles;
}

struct Band {
  std::string title;
  double top;
  double height;
};

std::vector<Band> BandsOf(const Element& root) {
  std::vector<const Element*> groups;
  root.Collect("g", groups);
  std::vector<Band> bands;
  for (const Element* group : groups) {
    if (group->attributes.count("class") == 0 || group->attributes.at("class") != "band") continue;
    const Element* title = group->Child("title");
    const Element* rect = group->Child("rect");
    EXPECT_NE(title, nullptr);
    EXPECT_NE(rect, nullptr);
    if (title == nullptr || rect == nullptr) continue;
    bands.push_back({title->text, rect->Number("y"), rect->Number("height")});
  }
  return bands;
}

// Where the axis puts a distance: read from its first and last labelled ticks.
struct AxisScale {
  double first_value, first_x, last_value, last_x;
  double X(double distance) const {
    return first_x + (distance - first_value) / (last_value - first_value) * (last_x - first_x);
  }
};

// The texts of the axis's ticks, left to right.
std::vector<const Element*> TicksOf(const Element& root) {
  std::vector<const Element*> texts;
  root.Collect("text", texts);
  std::vector<const Element*> ticks;
  for (const Element* text : texts) {
    if (text->attributes.count("class") && text->attributes.at("class") == "tick") {
      ticks.push_back(text);
    }
  }
  return ticks;
}

AxisScale ScaleOf(const Element& root) {
  const std::vector<const Element*> ticks = TicksOf(root);
  EXPECT_GE(ticks.size(), 2u);
  if (ticks.size() < 2) return {0, 0, 1, 1};
  const auto value = [](const Element* tick) { return std::strtod(tick->text.c_str(), nullptr); };
  return {value(ticks.front()), ticks.front()->Number("x"), value(ticks.back()),
          ticks.back()->Number("x")};
}

// The near and far limit in a band's title; no far limit for INFINITY.
std::pair<double, std::optional<double>> LimitsOf(const std::string& title) {
  const std::vector<std::string> w = Words(title);  // f/A: NEAR to FAR [UNIT]
  std::optional<double> far;
  if (w.at(3) != "INFINITY") far = std::strtod(w.at(3).c_str(), nullptr);
  return {std::strtod(w.at(1).c_str(), nullptr), far};
}

constexpr char kBandColour[] = "#3f6fb0";

DepthOfFieldValues Worked(float focus_inches) {
  return {50, 1.8f, 22, focus_inches};
}

DepthOfFieldValues InMetres(DepthOfFieldValues values) {
  values.Unit = DistanceUnit::Metres;
  values.FocusDistance = DistanceInInches(values.FocusDistance, DistanceUnit::Metres);
  return values;
}

TEST(ChartSvgTest, PlainSvgThatAnXmlParserReads) {
  const Document document = ParseXml(DepthOfFieldSvg(Worked(120)));
  ASSERT_EQ(document.error, "");
  const Element& root = *document.root;
  EXPECT_EQ(root.name, "svg");
  EXPECT_EQ(root.attributes.at("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(root.attributes.at("version"), "1.1");
  // Nothing that runs, nothing fetched from elsewhere.
  for (const char* name : {"script", "image", "use", "a", "style", "foreignObject"}) {
    std::vector<const Element*> found;
    root.Collect(name, found);
    EXPECT_TRUE(found.empty()) << name;
  }
  const std::string svg = DepthOfFieldSvg(Worked(120));
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.find("url("), std::string::npos);
}

TEST(ChartSvgTest, BandTitlesAreTheChartsRows) {
  DepthOfFieldValues feet = Worked(120);
  feet.FeetMode = true;
  DepthOfFieldValues thirds = InMetres(Worked(3));
  thirds.RowsPerStop = 3;
  thirds.CircleOfConfusionMm = 0.02f;
  struct TitleCase {
    const char* name;
    DepthOfFieldValues values;
    std::size_t rows;
  };
  const TitleCase cases[] = {
      {"inches", Worked(120), 9},
      {"INFINITY beyond the hyperfocal distance", {50, 2.8f, 16, 240}, 6},
      {"feet", feet, 9},
      {"metres in third stops", thirds, 23},
      {"no rows", {50, 22, 16, 120}, 0},
      // Both limits 0: the chart writes a far limit of 0, so the band's title does too.
      {"a far limit of 0", {50, 16, 16, 1e38f}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseXml(DepthOfFieldSvg(c.values));
    ASSERT_EQ(document.error, "");
    std::vector<std::string> titles;
    for (const Band& band : BandsOf(*document.root)) titles.push_back(band.title);
    const std::vector<std::string> expected = TitlesFromThePrintout(c.values);
    EXPECT_EQ(expected.size(), c.rows);
    EXPECT_EQ(titles, expected);
  }
  // The example of the picture's own description.
  const Document document = ParseXml(DepthOfFieldSvg(Worked(120)));
  EXPECT_EQ(BandsOf(*document.root).at(2).title, "f/2.828427: 109.0601 to 133.3793 inches");
  const Document infinite = ParseXml(DepthOfFieldSvg({50, 2.8f, 16, 240}));
  EXPECT_EQ(BandsOf(*infinite.root).at(5).title, "f/16: 112.4183 to INFINITY");
}

TEST(ChartSvgTest, TheHeadingNamesLensFocusAndCircle) {
  DepthOfFieldValues circle = InMetres(Worked(3));
  circle.CircleOfConfusionMm = 0.03f;
  struct HeadingCase {
    DepthOfFieldValues values;
    std::vector<std::string> wanted;
  };
  const HeadingCase cases[] = {
      {Worked(120), {"50 mm lens", "120 inches", "2 minutes of arc", "full stops"}},
      {circle, {"50 mm lens", "3 m", "Circle of confusion: .03 mm", "distance in metres"}},
  };
  for (const auto& c : cases) {
    const Document document = ParseXml(DepthOfFieldSvg(c.values));
    ASSERT_EQ(document.error, "");
    std::vector<const Element*> texts;
    document.root->Collect("text", texts);
    std::string all;
    for (const Element* text : texts) all += text->text + "\n";
    for (const std::string& wanted : c.wanted) {
      EXPECT_NE(all.find(wanted), std::string::npos) << wanted << " in\n" << all;
    }
  }
}

// The axis runs from 0 (or the lowest distance) to a step past the farthest finite distance, in
// the least step of 1, 2 or 5 times a power of ten that cuts that span into at most 8.
TEST(ChartSvgTest, AxisTicksAreWholeStepsPastTheFarthestDistance) {
  struct AxisCase {
    const char* name;
    DepthOfFieldValues values;
    std::vector<std::string> ticks;
  };
  const AxisCase cases[] = {
      // Beyond the hyperfocal distance: the focus, 8000, is the farthest finite distance, and
      // 8 steps of 1000 reach it exactly.
      {"a step that lands on the farthest distance",
       {50, 16, 16, 8000},
       {"0", "1000", "2000", "3000", "4000", "5000", "6000", "7000", "8000", "9000"}},
      // Far limit 607.5441: an eighth is 75.9, more than 5 x 10, so the step is 100.
      {"the next power of ten",
       Worked(120),
       {"0", "100", "200", "300", "400", "500", "600", "700"}},
      // Far limit 14.27524 m: an eighth is 1.78, so the step is 2.
      {"2 x a power of ten",
       InMetres(Worked(3)),
       {"0", "2", "4", "6", "8", "10", "12", "14", "16"}},
      // Far limit 189.7058: an eighth is 23.7, so the step is 50.
      {"5 x a power of ten", {50, 16, 16, 100}, {"0", "50", "100", "150", "200"}},
      // From the near limit, -189.7058, to the focus, -100: the axis does not reach 0.
      {"distances below 0",
       {50, 16, 16, -100},
       {"-200", "-180", "-160", "-140", "-120", "-100", "-80"}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseXml(DepthOfFieldSvg(c.values));
    ASSERT_EQ(document.error, "");
    std::vector<std::string> ticks;
    for (const Element* tick : TicksOf(*document.root)) ticks.push_back(tick->text);
    EXPECT_EQ(ticks, c.ticks);
  }
}

// A far limit of 0 is a distance, as on the chart: the band ends there, with no arrow open to
// the right, which only a far limit of INFINITY has.
TEST(ChartSvgTest, AFarLimitOfZeroClosesItsBand) {
  struct OpenCase {
    const char* name;
    DepthOfFieldValues values;
    std::string last_title;
    bool open;
  };
  const OpenCase cases[] = {
      {"a far limit of 0", {50, 16, 16, 1e38f}, "f/16: 0 to 0 inches", false},
      {"a far limit of INFINITY", {50, 2.8f, 16, 240}, "f/16: 112.4183 to INFINITY", true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Document document = ParseXml(DepthOfFieldSvg(c.values));
    ASSERT_EQ(document.error, "");
    std::vector<const Element*> groups;
    document.root->Collect("g", groups);
    ASSERT_FALSE(groups.empty());
    const Element& last = *groups.back();
    ASSERT_NE(last.Child("title"), nullptr);
    EXPECT_EQ(last.Child("title")->text, c.last_title);
    EXPECT_EQ(last.Child("polygon") != nullptr, c.open);
  }
}

// Rendered by a real SVG renderer, every band's colour begins where the axis puts its near
// limit and ends where it puts its far limit, or runs on to the axis's right end for INFINITY.
TEST(ChartSvgTest, RenderedBandsStandWhereTheAxisPutsTheirLimits) {
  const DepthOfFieldValues cases[] = {Worked(120), {50, 2.8f, 16, 240}, InMetres(Worked(3))};
  for (const DepthOfFieldValues& values : cases) {
    const std::string svg = DepthOfFieldSvg(values);
    SCOPED_TRACE(svg.substr(0, 600));
    const Document document = ParseXml(svg);
    ASSERT_EQ(document.error, "");
    const std::optional<Picture> picture = Rendered(svg);
    ASSERT_TRUE(picture.has_value()) << "rsvg-convert did not render the chart";
    EXPECT_EQ(picture->width, 900);
    const AxisScale axis = ScaleOf(*document.root);
    const std::vector<Band> bands = BandsOf(*document.root);
    ASSERT_FALSE(bands.empty());
    for (const Band& band : bands) {
      SCOPED_TRACE(band.title);
      const auto [near, far] = LimitsOf(band.title);
      // Two pixels either side of an edge: clear of the edge's own antialiasing, and of the
      // band's marks, which stand inside it.
      const double y = band.top + band.height / 4;
      const double near_x = axis.X(near);
      EXPECT_NE(picture->Colour(near_x - 2, y), kBandColour);
      EXPECT_EQ(picture->Colour(near_x + 2, y), kBandColour);
      if (far) {
        const double far_x = axis.X(*far);
        EXPECT_EQ(picture->Colour(far_x - 2, y), kBandColour);
        EXPECT_NE(picture->Colour(far_x + 2, y), kBandColour);
      } else {
        EXPECT_EQ(picture->Colour(axis.last_x - 2, y), kBandColour);
      }
    }
  }
}

}  // namespace
}  // namespace lumivant
