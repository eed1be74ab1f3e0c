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
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/card_svg.h"
#include "depth_of_field/distance_unit.h"
#include "depth_of_field/focus_stack.h"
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
  double x = 0;
  double width = 0;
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
    bands.push_back({title->text, rect->Number("y"), rect->Number("height"), rect->Number("x"),
                     rect->Number("width")});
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
  DepthOfFieldValues marked_thin = Worked(120);
  marked_thin.MarkedStops = true;
  marked_thin.ThinLens = true;
  marked_thin.RowsPerStop = 2;
  const HeadingCase cases[] = {
      {Worked(120), {"50 mm lens", "120 inches", "2 minutes of arc", "full stops"}},
      {marked_thin, {"apertures in half stops as marked; thin-lens formulas"}},
      {circle, {"50 mm lens", "3 m", "Circle of confusion: 0.03 mm", "distance in metres"}},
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
    // The last band: the last group titled with its row (the hyperfocal marks have titles too).
    std::vector<const Element*> groups;
    document.root->Collect("g", groups);
    const Element* last = nullptr;
    for (const Element* group : groups) {
      const Element* title = group->Child("title");
      if (title != nullptr && title->text.rfind("f/", 0) == 0) last = group;
    }
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Child("title")->text, c.last_title);
    EXPECT_EQ(last->Child("polygon") != nullptr, c.open);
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

// --- the pictures as a reader reads them ---

// The texts of the elements of `root` with the class, in document order.
std::vector<std::string> TextsOfClass(const Element& root, const std::string& name,
                                      const std::string& wanted_class) {
  std::vector<const Element*> found;
  root.Collect(name, found);
  std::vector<std::string> texts;
  for (const Element* element : found) {
    const auto it = element->attributes.find("class");
    if (it != element->attributes.end() && it->second == wanted_class)
      texts.push_back(element->text);
  }
  return texts;
}

// The hyperfocal notes at the right of the bands: the text, and the exact value in the title.
std::vector<std::pair<std::string, std::string>> NotesOf(const Element& root) {
  std::vector<const Element*> groups;
  root.Collect("g", groups);
  std::vector<std::pair<std::string, std::string>> notes;
  for (const Element* group : groups) {
    if (group->attributes.count("class") == 0 || group->attributes.at("class") != "note") continue;
    const Element* title = group->Child("title");
    const Element* text = group->Child("text");
    if (title == nullptr || text == nullptr) {
      ADD_FAILURE() << "a note without its title or text";
      continue;
    }
    notes.push_back({text->text, title->text});
  }
  return notes;
}

// The expected digits come from tools/derive_chart_cases.py (3 significant digits of the exact
// single, ties to even).
TEST(ChartSvgTest, AxisCircleAndHyperfocalReadAsNumbersWithUnits) {
  DepthOfFieldValues close = InMetres({100, 8, 8, 0.3f});
  close.CircleOfConfusionMm = 0.03f;
  const Document document = ParseXml(DepthOfFieldSvg(close));
  ASSERT_EQ(document.error, "");
  const std::vector<std::string> ticks = TextsOfClass(*document.root, "text", "tick");
  ASSERT_FALSE(ticks.empty());
  EXPECT_EQ(ticks.front(), "0");
  for (const std::string& tick : ticks) {
    SCOPED_TRACE(tick);
    EXPECT_FALSE(tick.starts_with('.'));
  }
  EXPECT_NE(std::find(ticks.begin(), ticks.end(), "0.05"), ticks.end());
  std::vector<const Element*> texts;
  document.root->Collect("text", texts);
  std::string all;
  for (const Element* text : texts) all += text->text + "\n";
  EXPECT_NE(all.find("Circle of confusion: 0.03 mm"), std::string::npos) << all;
  EXPECT_NE(all.find("focused at 0.3 m"), std::string::npos) << all;

  const Document metres = ParseXml(DepthOfFieldSvg(InMetres(Worked(3))));
  ASSERT_EQ(metres.error, "");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"H 47.7 m", "H 47.74648 m"}, {"H 43 m", "H 42.97183 m"},   {"H 30.4 m", "H 30.38567 m"},
      {"H 21.5 m", "H 21.48591 m"}, {"H 15.2 m", "H 15.19283 m"}, {"H 10.7 m", "H 10.74296 m"},
      {"H 7.6 m", "H 7.596417 m"},  {"H 5.37 m", "H 5.371479 m"}, {"H 3.8 m", "H 3.798209 m"}};
  EXPECT_EQ(NotesOf(*metres.root), expected);
  const Document inches = ParseXml(DepthOfFieldSvg(Worked(120)));
  EXPECT_EQ(NotesOf(*inches.root).front(),
            (std::pair<std::string, std::string>{"H 1880 inches", "H 1879.783 inches"}));
}

TEST(ChartSvgTest, MarkedBandsAreLabelledWithTheMarkedFNumbers) {
  DepthOfFieldValues marked = InMetres(Worked(3));
  marked.MarkedStops = true;
  const Document document = ParseXml(DepthOfFieldSvg(marked));
  ASSERT_EQ(document.error, "");
  std::vector<const Element*> texts;
  document.root->Collect("text", texts);
  std::vector<std::string> labels;
  for (const Element* text : texts) {
    if (text->text.starts_with("f/")) labels.push_back(text->text);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"f/1.8", "f/2", "f/2.8", "f/4", "f/5.6", "f/8",
                                              "f/11", "f/16", "f/22"}));
  std::vector<std::string> titles;
  for (const Band& band : BandsOf(*document.root)) titles.push_back(band.title);
  EXPECT_EQ(titles, TitlesFromThePrintout(marked));
}

FocusStackValues Stack(const StackRequest& request) {
  FocusStackValues stack;
  stack.FocalLengthMm = request.FocalLengthMm;
  stack.Aperture = request.Aperture;
  stack.CircleOfConfusionMm = request.CircleOfConfusionMm;
  stack.Unit = request.Unit;
  stack.HyperfocalDistance =
      StackHyperfocalDistance(request.FocalLengthMm, request.Aperture, request.CircleOfConfusionMm);
  stack.frames = PlanFocusStack(request, 1000, 100000).frames;
  return stack;
}

TEST(ChartSvgTest, TheStackIsABandPerFrame) {
  const std::string svg = FocusStackSvg(Stack({50, 8, std::nullopt, 60}));
  const Document document = ParseXml(svg);
  ASSERT_EQ(document.error, "");
  std::vector<std::string> titles;
  for (const Band& band : BandsOf(*document.root)) titles.push_back(band.title);
  // The rows of lumivant stack 50 8 60, from tools/derive_chart_cases.py.
  EXPECT_EQ(titles,
            (std::vector<std::string>{"frame 1: focus at 69.59328, 60 to 82.83809 inches",
                                      "frame 2: focus at 102.5347, 82.83809 to 134.5199 inches",
                                      "frame 3: focus at 196.3398, 134.5199 to 363.296 inches",
                                      "frame 4: focus at 424.9196, 212.4598 to INFINITY"}));
  EXPECT_EQ(NotesOf(*document.root).back(),
            (std::pair<std::string, std::string>{"focus 425 inches", "focus 424.9196 inches"}));
  // Rendered, each band's colour begins where the axis puts its near limit.
  const std::optional<Picture> picture = Rendered(svg);
  ASSERT_TRUE(picture.has_value());
  const AxisScale axis = ScaleOf(*document.root);
  for (const Band& band : BandsOf(*document.root)) {
    SCOPED_TRACE(band.title);
    const std::string limits = band.title.substr(band.title.find(", ") + 2);
    const double near = std::strtod(limits.c_str(), nullptr);
    const double y = band.top + band.height / 4;
    EXPECT_NE(picture->Colour(axis.X(near) - 2, y), kBandColour);
    EXPECT_EQ(picture->Colour(axis.X(near) + 2, y), kBandColour);
  }
}

// The axis spans the plan: a stack from 0.2 to 0.21 m is drawn over 0.2 to 0.212 m, not
// squeezed into the end of an axis from 0; its bands fill the plot's width.
TEST(ChartSvgTest, TheStackAxisSpansThePlan) {
  const Document document =
      ParseXml(FocusStackSvg(Stack({100, 5.6f, 0.03f, DistanceInInches(0.2f, DistanceUnit::Metres),
                                    0.21f, DistanceUnit::Metres})));
  ASSERT_EQ(document.error, "");
  const std::vector<const Element*> ticks = TicksOf(*document.root);
  ASSERT_GE(ticks.size(), 2u);
  EXPECT_EQ(ticks.front()->text, "0.2");
  EXPECT_EQ(ticks.back()->text, "0.212");
  const std::vector<Band> bands = BandsOf(*document.root);
  ASSERT_EQ(bands.size(), 14u);
  EXPECT_LT(bands.front().x, 100);
  EXPECT_GT(bands.back().x + bands.back().width, 600);
}

// The heading names the lens and the count of frames, "frame" for one.
TEST(ChartSvgTest, TheStackHeadingNamesTheLensAndItsFrames) {
  struct HeadingCase {
    StackRequest request;
    const char* heading;
  };
  const HeadingCase cases[] = {
      {{50, 8, std::nullopt, 60}, "Focus stack: 50 mm lens at f/8, 4 frames"},
      {{135, 2.8f, std::nullopt, 10000}, "Focus stack: 135 mm lens at f/2.8, 1 frame"},
  };
  for (const HeadingCase& c : cases) {
    SCOPED_TRACE(c.heading);
    const Document document = ParseXml(FocusStackSvg(Stack(c.request)));
    ASSERT_EQ(document.error, "");
    std::vector<const Element*> texts;
    document.root->Collect("text", texts);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front()->text, c.heading);
  }
}

// --- the lens card: one printable page, a cell per distance and aperture ---

struct Cell {
  std::string title;
  double x, y, width, height;
  std::vector<std::string> lines;
};

std::vector<Cell> CellsOf(const Element& root) {
  std::vector<const Element*> groups;
  root.Collect("g", groups);
  std::vector<Cell> cells;
  for (const Element* group : groups) {
    if (group->attributes.count("class") == 0 || group->attributes.at("class") != "cell") continue;
    const Element* title = group->Child("title");
    const Element* rect = group->Child("rect");
    if (title == nullptr || rect == nullptr) {
      ADD_FAILURE() << "a cell without its title or box";
      continue;
    }
    Cell cell{title->text,           rect->Number("x"),      rect->Number("y"),
              rect->Number("width"), rect->Number("height"), {}};
    std::vector<const Element*> texts;
    group->Collect("text", texts);
    for (const Element* text : texts) cell.lines.push_back(text->text);
    cells.push_back(cell);
  }
  return cells;
}

std::vector<DepthOfFieldValues> CardCharts(const std::vector<float>& metres, bool marked) {
  std::vector<DepthOfFieldValues> charts;
  for (float distance : metres) {
    DepthOfFieldValues values = InMetres(Worked(distance));
    values.MarkedStops = marked;
    charts.push_back(values);
  }
  return charts;
}

// The PDF that rsvg-convert makes of the picture, as its bytes.
std::string RenderedPdf(const std::string& svg) {
  e2e::TemporaryDirectory directory;
  const std::string svg_path = directory.path + "/card.svg";
  const std::string pdf_path = directory.path + "/card.pdf";
  std::ofstream(svg_path) << svg;
  const std::string command =
      std::string(RSVG_CONVERT) + " -f pdf -o '" + pdf_path + "' '" + svg_path + "'";
  if (std::system(command.c_str()) != 0) return "";
  std::ifstream in(pdf_path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ChartSvgTest, TheCardIsOnePageAtItsPapersSize) {
  struct PaperCase {
    Paper paper;
    const char* width;
    const char* height;
    int width_px, height_px;     // at the renderer's 96 pixels to the inch
    double width_pt, height_pt;  // the PDF page, 72 points to the inch
  };
  const PaperCase cases[] = {
      {Paper::A4, "297mm", "210mm", 1123, 794, 841.89, 595.28},
      {Paper::Letter, "279.4mm", "215.9mm", 1056, 816, 792, 612},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string svg = LensCardSvg(CardCharts({1, 3, 10}, true), c.paper);
    const Document document = ParseXml(svg);
    ASSERT_EQ(document.error, "");
    EXPECT_EQ(document.root->attributes.at("width"), c.width);
    EXPECT_EQ(document.root->attributes.at("height"), c.height);
    const std::optional<Picture> picture = Rendered(svg);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, c.width_px);
    EXPECT_EQ(picture->height, c.height_px);
    const std::string pdf = RenderedPdf(svg);
    std::smatch box;
    ASSERT_TRUE(
        std::regex_search(pdf, box, std::regex(R"(/MediaBox \[ *0 +0 +([0-9.]+) +([0-9.]+))")))
        << "no page size in the PDF";
    EXPECT_NEAR(std::stod(box[1]), c.width_pt, 0.01);
    EXPECT_NEAR(std::stod(box[2]), c.height_pt, 0.01);
  }
}

TEST(ChartSvgTest, TheCardsCellsHoldTheLimitsToThreeDigits) {
  const Document document = ParseXml(LensCardSvg(CardCharts({1, 3, 10}, true), Paper::A4));
  ASSERT_EQ(document.error, "");
  const std::vector<Cell> cells = CellsOf(*document.root);
  // Head row, three distances, hyperfocal row; a label column and nine apertures.
  std::vector<std::vector<std::string>> grid;
  double row_y = -1;
  for (const Cell& cell : cells) {
    if (cell.y != row_y) grid.emplace_back();
    row_y = cell.y;
    std::string text;
    for (const std::string& line : cell.lines) text += (text.empty() ? "" : "/") + line;
    grid.back().push_back(text);
  }
  // From tools/derive_chart_cases.py (card 50 1.8 22 [1, 3, 10] --unit m --marked).
  const std::vector<std::vector<std::string>> expected = {
      {"focus", "f/1.8", "f/2", "f/2.8", "f/4", "f/5.6", "f/8", "f/11", "f/16", "f/22"},
      {"1 m", "0.979/1.02", "0.977/1.02", "0.968/1.03", "0.956/1.05", "0.939/1.07", "0.915/1.1",
       "0.887/1.15", "0.843/1.23", "0.796/1.34"},
      {"3 m", "2.82/3.2", "2.8/3.23", "2.73/3.32", "2.63/3.49", "2.51/3.73", "2.35/4.16",
       "2.17/4.87", "1.92/6.8", "1.7/12.9"},
      {"10 m", "8.27/12.6", "8.11/13", "7.54/14.8", "6.82/18.7", "6.05/28.7", "5.18/145",
       "4.39/\u221e", "3.49/\u221e", "2.81/\u221e"},
      {"H", "47.7", "43", "30.7", "21.5", "15.3", "10.7", "7.81", "5.37", "3.91"},
  };
  EXPECT_EQ(grid, expected);
  // Each cell's title is its row of the chart as the chart writes it.
  for (const Cell& cell : cells) {
    if (cell.title.starts_with("f/2.8 focused at 3 m")) {
      EXPECT_EQ(cell.title, "f/2.8 focused at 3 m: 2.732892 to 3.324978 m");
    }
    if (cell.title.starts_with("f/22 focused at 10 m")) {
      EXPECT_EQ(cell.title, "f/22 focused at 10 m: 2.809134 to INFINITY");
    }
    if (cell.title.starts_with("f/1.8: hyperfocal")) {
      EXPECT_EQ(cell.title, "f/1.8: hyperfocal distance 47.74648 m");
    }
  }
  std::vector<const Element*> texts;
  document.root->Collect("text", texts);
  std::string heading;
  for (const Element* text : texts) heading += text->text + "\n";
  for (const char* wanted : {"50 mm lens", "2 minutes of arc", "the chart's formulas", "metres"}) {
    EXPECT_NE(heading.find(wanted), std::string::npos) << wanted << " in\n" << heading;
  }
}

// However many distances, every cell stays at least the page's 10 mm margin inside the page,
// on either paper.
TEST(ChartSvgTest, EveryCellOfTheCardStaysInsideThePagesMargin) {
  const std::vector<float> twenty = {0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1,  1.2f, 1.5f, 2,  2.5f,
                                     3,    4,    5,    6,    8,    10, 15,   20,   50, 100};
  struct MarginCase {
    Paper paper;
    double width, height;
    std::size_t distances;
  };
  const MarginCase cases[] = {{Paper::A4, 297, 210, 20},
                              {Paper::Letter, 279.4, 215.9, 20},
                              {Paper::A4, 297, 210, 1},
                              {Paper::Letter, 279.4, 215.9, 1},
                              {Paper::A4, 297, 210, 12}};
  constexpr double kMargin = 10;
  for (const MarginCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.distances) + " distances on " + std::to_string(c.width));
    const std::vector<float> metres(twenty.begin(),
                                    twenty.begin() + static_cast<long>(c.distances));
    const Document document = ParseXml(LensCardSvg(CardCharts(metres, false), c.paper));
    ASSERT_EQ(document.error, "");
    const std::vector<Cell> cells = CellsOf(*document.root);
    // A head row, a row per distance and the hyperfocal row, each a label and nine apertures.
    ASSERT_EQ(cells.size(), (c.distances + 2) * 10);
    for (const Cell& cell : cells) {
      SCOPED_TRACE(cell.title);
      EXPECT_GE(cell.x, kMargin - 1e-6);
      EXPECT_GE(cell.y, kMargin - 1e-6);
      EXPECT_LE(cell.x + cell.width, c.width - kMargin + 1e-6);
      EXPECT_LE(cell.y + cell.height, c.height - kMargin + 1e-6);
    }
  }
}

// Rendered by a real SVG renderer, each cell's text stands inside its box: ink inside, and no
// ink on the lines around it. Among them a card of third stops with long distances, whose
// cells are narrow and whose texts are long.
TEST(ChartSvgTest, RenderedCellsStandInTheirGridCells) {
  std::vector<DepthOfFieldValues> crowded;
  for (float inches : {12.f, 120.f, 1200.f, 12000.f, 1e7f}) {
    DepthOfFieldValues values{200, 2.8f, 22, inches};
    values.RowsPerStop = 3;
    crowded.push_back(values);
  }
  DepthOfFieldValues thin = crowded.front();
  thin.ThinLens = true;
  crowded.push_back(thin);
  struct CardCase {
    const char* name;
    std::vector<DepthOfFieldValues> charts;
    Paper paper;
  };
  const CardCase cases[] = {
      {"marked full stops in metres", CardCharts({1, 3, 10}, true), Paper::A4},
      {"third stops from 2.8 to 22 in inches", crowded, Paper::Letter},
      {"twenty distances",
       CardCharts({0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1,  1.2f, 1.5f, 2,  2.5f,
                   3,    4,    5,    6,    8,    10, 15,   20,   50, 100},
                  false),
       Paper::A4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = LensCardSvg(c.charts, c.paper);
    const Document document = ParseXml(svg);
    ASSERT_EQ(document.error, "");
    const std::optional<Picture> picture = Rendered(svg);
    ASSERT_TRUE(picture.has_value());
    const double page_mm = c.paper == Paper::A4 ? 297 : 279.4;
    const double px = picture->width / page_mm;
    const auto ink = [&](double x, double y) {
      const std::string colour = picture->Colour(x, y);
      const auto channel = [&](int i) {
        return std::stoi(colour.substr(1 + 2 * i, 2), nullptr, 16);
      };
      // Darker than the grid's lines, which are light grey.
      return std::min({channel(0), channel(1), channel(2)}) < 150;
    };
    const std::vector<Cell> cells = CellsOf(*document.root);
    ASSERT_FALSE(cells.empty());
    for (const Cell& cell : cells) {
      SCOPED_TRACE(cell.title);
      const double left = cell.x * px, right = (cell.x + cell.width) * px;
      const double top = cell.y * px, bottom = (cell.y + cell.height) * px;
      bool inked = false;
      for (double y = top + 2; y < bottom - 2; ++y) {
        for (double x = left + 2; x < right - 2; ++x) inked = inked || ink(x, y);
      }
      EXPECT_TRUE(inked) << "nothing written in the cell";
      int on_the_lines = 0;
      for (double y = top; y <= bottom; ++y) {
        on_the_lines += ink(left, y) + ink(right, y);
      }
      for (double x = left; x <= right; ++x) on_the_lines += ink(x, top) + ink(x, bottom);
      EXPECT_EQ(on_the_lines, 0) << "text across the cell's lines";
    }
  }
}

}  // namespace
}  // namespace lumivant
