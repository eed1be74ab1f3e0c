/*
 * Runs whole command lines through ReadCommandLine and RunSubcommand inside the test process and
 * checks the status, standard output and standard error that come back. Text output is held byte
 * for byte against what the interactive features print when the same values are entered as keys,
 * so the two cannot drift apart. CSV and JSON are checked for their values and their quoting.
 * PrinterAsked stands in for the printer and keeps the bytes sent and the paths asked for. Refused
 * arguments give status 2, and faults met while calculating or printing give 1.
 */
#include "cli/subcommands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/interactive_printout.h"
#include "console/error.h"
#include "depth_of_field/depth_of_field_chart.h"
#include "flash/flash_light_values.h"
#include "flash/guide_number_chart.h"
#include "required_aperture/required_aperture_focus.h"

namespace lumivant {
namespace {

using Arguments = std::vector<std::string>;

// The printer the subcommand asked for, and with which path.
struct PrinterAsked {
  MemoryPrinterPort port;
  // Gets one entry for each request, so its length shows how often a printer was asked for;
  // std::nullopt means that no path was given.
  std::vector<std::optional<std::string>> paths;
  // The returned function holds a pointer to this object and hands out a reference to port, so the
  // PrinterAsked must stay alive and in place for as long as the function may be called.
  PrinterForPathFunction Function() {
    return [this](const std::optional<std::string>& path) -> PrinterPort& {
      paths.push_back(path);
      return port;
    };
  }
};

SubcommandResult RunCommand(const Arguments& arguments, PrinterAsked& printer) {
  return RunSubcommand(ReadCommandLine(arguments), printer.Function());
}

// For runs whose printer is of no interest. The port is gone on return, so a test that looks at
// what was printed needs the overload above.
SubcommandResult RunCommand(const Arguments& arguments) {
  PrinterAsked unused;
  return RunCommand(arguments, unused);
}

using testing::InteractivePrintout;

// Takes out every carriage return, so that the printer's bytes can be compared with output asked
// for without --crlf.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Splits at every comma and knows nothing of quotes, so it suits only output without quoted
// fields; the flash table, which has them, is compared as raw text. Lines must end in CR LF:
// getline takes the line feed, and the carriage return is checked and then removed.
std::vector<std::vector<std::string>> CsvLines(const std::string& csv) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    // EXPECT and not ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(line.ends_with('\r')) << line;
    line.pop_back();
    // Starting with one empty field and opening another at each comma keeps an empty field at the
    // end: "50," gives "50" and "".
    std::vector<std::string> fields(1);
    for (char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    lines.push_back(fields);
  }
  return lines;
}

TEST(SubcommandTest, TextIsTheInteractivePrinterCopy) {
  struct CopyCase {
    const char* name;
    Arguments arguments;
    std::string printed;  // by the interactive feature
  };
  // Each case pairs arguments with the keys that enter the same values, \r being Enter. &H32 is
  // hexadecimal 50 and 2.2D1 is 22, so both sides work on equal numbers. The film speed comes
  // first on the command line but last among the keys, as c400. The quotes around "bounce:
  // ceiling" keep its colon from ending the description.
  const CopyCase cases[] = {
      // With the empty line that P sends first.
      {"chart in inches",
       {"dof", "50", "1.8", "22", "120"},
       InteractivePrintout(DepthOfFieldChart, "50\r1.8\r22\r120\rp")},
      {"chart in feet, numbers read as at a prompt",
       {"dof", "&H32", "1.8", "2.2D1", "120", "--feet"},
       InteractivePrintout(DepthOfFieldChart, "50\r1.8\r22\r120\rcp")},
      {"required aperture",
       {"aperture", "50", "60", "120"},
       InteractivePrintout(RequiredApertureFocus, "50\r60\r120\rp")},
      // A unit of guide number 0 is left out on paper, and the units after it are not.
      {"flash table",
       {"flash", "--film-speed", "400", "main:80:100", "\"bounce: ceiling\":0:100", "fill:40:25"},
       InteractivePrintout(FlashLightValues,
                           "main\r80\r100\re\"bounce: ceiling\"\r0\r100\refill\r40\r25\rc400\rp")},
      {"guide-number chart",
       {"chart", "main", "80", "100"},
       InteractivePrintout(GuideNumberChart, "main\r80\r100\rp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty printout would match empty output and pass, so the expected text must first have
    // some length.
    ASSERT_GT(c.printed.size(), 100u);
    Arguments crlf = c.arguments;
    crlf.push_back("--crlf");
    const SubcommandResult bytes = RunCommand(crlf);
    EXPECT_EQ(bytes.status, 0);
    EXPECT_EQ(bytes.standard_output, c.printed);
    EXPECT_EQ(bytes.standard_error, "");
    EXPECT_EQ(RunCommand(c.arguments).standard_output, WithoutCarriageReturns(c.printed));

    // --printer sends those bytes through the printer stream, as one printout.
    PrinterAsked printer;
    Arguments printed = c.arguments;
    printed.push_back("--printer");
    // There is no --crlf among these arguments: the printer gets the carriage returns without it.
    const SubcommandResult sent = RunCommand(printed, printer);
    EXPECT_EQ(sent.status, 0);
    EXPECT_EQ(sent.standard_output, "");
    EXPECT_EQ(printer.port.text(), c.printed);
    EXPECT_EQ(printer.port.printouts(), 1);
    // Asked once and with no path, since --printer named none.
    EXPECT_EQ(printer.paths, (std::vector<std::optional<std::string>>{std::nullopt}));
  }
}

TEST(SubcommandTest, ChartAsCsvAndJson) {
  const SubcommandResult csv = RunCommand({"dof", "50", "2.8", "16", "240", "--format", "csv"});
  ASSERT_EQ(csv.status, 0);
  const auto lines = CsvLines(csv.standard_output);
  ASSERT_EQ(lines.size(), 7u);  // the header and six rows, f/2.8 to f/16
  EXPECT_EQ(lines[0], (std::vector<std::string>{"focus_distance", "unit", "aperture", "near_limit",
                                                "far_limit", "hyperfocal_distance",
                                                "focal_length_mm", "coc_mm"}));
  // With the hyperfocal distance H at 1208.432 and the focus at 240, the near limit is 240 x H /
  // (H + 240), about 200.23, and the far limit 240 x H / (H - 240), about 299.48. The last field
  // is empty because no circle was given.
  EXPECT_EQ(lines[1], (std::vector<std::string>{"240", "inches", "2.8", "200.2328", "299.4776",
                                                "1208.432", "50", ""}));
  // The row before the last still has a far limit. In the last one the hyperfocal distance has
  // dropped to 211.4755, below the 240 focused on.
  EXPECT_EQ(lines[5][4], "1215.088");
  // Beyond the hyperfocal distance the chart says INFINITY: an empty field.
  EXPECT_EQ(lines[6], (std::vector<std::string>{"240", "inches", "16", "112.4183", "", "211.4755",
                                                "50", ""}));

  const SubcommandResult json =
      RunCommand({"dof", "50", "2.8", "16", "240", "--format=json", "--feet"});
  ASSERT_EQ(json.status, 0);
  const auto object = nlohmann::json::parse(json.standard_output);
  EXPECT_EQ(object["focal_length_mm"], 50);
  EXPECT_EQ(object["unit"], "feet");
  // DISTANCE is still read in inches with --feet, which changes the unit of the output: 240 inches
  // come back as 20 feet.
  EXPECT_EQ(object["focus_distance"], 20);
  ASSERT_EQ(object["rows"].size(), 6u);
  EXPECT_EQ(object["rows"][0]["aperture"], 2.8);
  EXPECT_EQ(object["rows"][0]["near_limit"], 16.68607);  // 200.2328 / 12 as the chart writes it
  EXPECT_TRUE(object["rows"][5]["far_limit"].is_null());
  EXPECT_EQ(object["rows"][5]["hyperfocal_distance"], 17.62296);
  // The digits of the chart, written back as those digits.
  EXPECT_NE(json.standard_output.find("\"near_limit\": 16.68607,"), std::string::npos);
}

TEST(SubcommandTest, RequiredApertureAsCsvAndJson) {
  const SubcommandResult csv = RunCommand({"aperture", "28", "24", "1200", "--format", "csv"});
  ASSERT_EQ(csv.status, 0);
  const auto lines = CsvLines(csv.standard_output);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0][4], "focus_distance");
  // The focus is 2 x NEAR x FAR / (NEAR + FAR): 2 x 24 x 1200 / 1224 = 47.05882.
  EXPECT_EQ(lines[1][4], "47.05882");
  EXPECT_EQ(lines[0][5], "required_aperture");
  EXPECT_EQ(lines[1][5], "38.68593");

  const auto object = nlohmann::json::parse(
      RunCommand({"aperture", "50", "60", "120", "--format", "json"}).standard_output);
  EXPECT_EQ(object["focus_distance"], 80);
  // Sharpness from 60 to 120 inches calls for a hyperfocal distance of 2 x 60 x 120 / (120 - 60) =
  // 240 inches, or 6096 mm. With the 2-minute circle of 0.02908882 mm, 2500 / (0.02908882 x 6096)
  // is about 14.098.
  EXPECT_EQ(object["required_aperture"], 14.09837);
  EXPECT_EQ(object["unit"], "inches");
}

TEST(SubcommandTest, FlashTableAsCsvAndJson) {
  // A unit's light value is its guide number squared over its film speed: 80 x 80 / 100 and 40 x
  // 40 / 25 are both 64, so the three add up to 192. Quotes around a whole description are
  // dropped, while those inside it belong to it.
  const Arguments units = {"flash",       "--film-speed",   "100",
                           "main:80:100", "\"a, b\":40:25", "say \"hi\":40:25"};
  Arguments csv_arguments = units;
  csv_arguments.insert(csv_arguments.end(), {"--format", "csv"});
  const SubcommandResult csv = RunCommand(csv_arguments);
  ASSERT_EQ(csv.status, 0);
  // A description with a comma is quoted; one with a double quote is quoted with it doubled.
  EXPECT_EQ(csv.standard_output,
            "description,guide_number,film_speed,light_value,table_film_speed,"
            "correct_guide_number,row\r\n"
            "main,80,100,64,100,80,unit\r\n"
            "\"a, b\",40,25,64,100,80,unit\r\n"
            "\"say \"\"hi\"\"\",40,25,64,100,80,unit\r\n"
            "ALLFLASH,,,192,100,138.5641,total\r\n");

  Arguments json_arguments = units;
  json_arguments.insert(json_arguments.end(), {"--format", "json"});
  const auto object = nlohmann::json::parse(RunCommand(json_arguments).standard_output);
  EXPECT_EQ(object["table_film_speed"], 100);
  ASSERT_EQ(object["units"].size(), 3u);
  EXPECT_EQ(object["units"][1]["description"], "a, b");
  EXPECT_EQ(object["units"][2]["description"], "say \"hi\"");
  EXPECT_EQ(object["units"][1]["light_value"], 64);
  EXPECT_EQ(object["total"]["light_value"], 192);
  EXPECT_EQ(object["total"]["guide_number"], 138.5641);  // the square root of 19200
}

TEST(SubcommandTest, GuideNumberChartAsCsvAndJson) {
  const auto lines =
      CsvLines(RunCommand({"chart", "main", "80", "100", "--format", "csv"}).standard_output);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0],
            (std::vector<std::string>{"film_speed", "guide_number", "description", "light_value"}));
  // The guide number at a speed is the square root of light value times speed: 64 x 6 gives
  // 19.59592, 64 x 100 gives back the 80 entered, and 64 x 1600 gives 320.
  EXPECT_EQ(lines[1], (std::vector<std::string>{"6", "19.59592", "main", "64"}));
  EXPECT_EQ(lines[11], (std::vector<std::string>{"100", "80", "main", "64"}));
  EXPECT_EQ(lines[30], (std::vector<std::string>{"1600", "320", "main", "64"}));

  const auto object = nlohmann::json::parse(
      RunCommand({"chart", "main", "80", "100", "--format", "json"}).standard_output);
  EXPECT_EQ(object["description"], "main");
  EXPECT_EQ(object["light_value"], 64);
  ASSERT_EQ(object["entries"].size(), 30u);
  // The entries have no header before them, so entries[5] is the row that would be lines[6] in the
  // CSV.
  EXPECT_EQ(object["entries"][5]["film_speed"], 25);
  EXPECT_EQ(object["entries"][5]["guide_number"], 40);

  // A light value the chart writes in exponent form ("1E+10") is that number, not its digits
  // before the exponent.
  const auto large = nlohmann::json::parse(
      RunCommand({"chart", "x", "100000", "1", "--format", "json"}).standard_output);
  // 100000 x 100000 / 1, the guide number squared over the film speed.
  EXPECT_EQ(large["light_value"], 1E10);
}

TEST(SubcommandTest, RefusedArgumentsAndFaultsGiveAnExitStatusAndNoOutput) {
  struct FailureCase {
    Arguments arguments;
    // 2 when the arguments are refused, 1 when they can be read but the calculation fails.
    int status;
    std::string first_error_line;
  };
  // 1E39 is beyond the largest single, about 3.4E38, so reading it already fails, with 2. 1E38 can
  // be read, but in feet it is 1.2E39 inches, and that overflow comes later, with 1. The film
  // speed 0 in main:80:0 likewise fails only when it is divided by. The units a to k are eleven,
  // one more than allowed.
  const FailureCase cases[] = {
      {{"dof", "50", "1.8", "22", "12abc"},
       2,
       "lumivant dof: DISTANCE \"12abc\": not a number (Redo from start)"},
      {{"dof", "1E39", "1.8", "22", "120"}, 2, "lumivant dof: FOCAL \"1E39\": Overflow"},
      {{"aperture", "50", "7.5%", "120"}, 2, "lumivant aperture: NEAR \"7.5%\": Type mismatch"},
      {{"aperture", "50", "60"}, 2, "lumivant aperture: expects FOCAL NEAR FAR"},
      {{"dof", "50", "1.8", "22", "120", "--colour"},
       2,
       "lumivant dof: unknown option \"--colour\""},
      {{"aperture", "50", "60", "120", "--feet"},
       2,
       "lumivant aperture: unknown option \"--feet\""},
      {{"dof", "50", "1.8", "22", "120", "--format", "xml"},
       2,
       "lumivant dof: unknown format \"xml\" (text, csv, json or svg)"},
      // What would abandon the feature at its screen: a distance beyond the single range in
      // inches.
      {{"dof", "50", "1.8", "22", "1E38", "--unit", "ft"}, 1, "lumivant dof: Overflow"},
      {{"flash", "main:80:100"}, 2, "lumivant flash: needs --film-speed ASA"},
      {{"flash", "--film-speed", "100", "main:80"},
       2,
       "lumivant flash: unit \"main:80\": expected DESCRIPTION:GUIDE:ASA"},
      {{"flash", "--film-speed", "100", "main, left:80:100"},
       2,
       "lumivant flash: DESCRIPTION \"main, left\": Redo from start"},
      {{"flash", "--film-speed", "100", "a:1:1", "b:1:1", "c:1:1", "d:1:1", "e:1:1", "f:1:1",
        "g:1:1", "h:1:1", "i:1:1", "j:1:1", "k:1:1"},
       2,
       "lumivant flash: at most 10 flash units"},
      {{"flash", "--film-speed", "100"}, 2, "lumivant flash: expects DESCRIPTION:GUIDE:ASA"},
      {{"flash", "--film-speed", "100", "main:80:0"},
       1,
       "lumivant flash: unit \"main:80:0\": Division by zero"},
      {{"chart", "main", "80"}, 2, "lumivant chart: expects DESCRIPTION GUIDE ASA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first_error_line);
    const SubcommandResult result = RunCommand(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.standard_output, "");
    // Only the first line is compared, so more text may follow it. Without a newline find gives
    // npos, and substr takes the whole text.
    EXPECT_EQ(result.standard_error.substr(0, result.standard_error.find('\n')),
              c.first_error_line);
  }
}

TEST(SubcommandTest, NegativeNumbersAreArgumentsNotOptions) {
  // Refused as the focal length it stands for, not as an unknown option "-5".
  const SubcommandResult result = RunCommand({"aperture", "-50", "60", "120"});
  EXPECT_EQ(result.status, 2);
  // Here the whole of standard error is compared, so a bad value must bring this one line and
  // nothing after it.
  EXPECT_EQ(result.standard_error, "lumivant aperture: FOCAL \"-50\": not above 0\n");
}

TEST(SubcommandTest, APrinterThatFailsIsReported) {
  PrinterAsked printer;
  printer.port.FailOpen(kDeviceUnavailable);
  const SubcommandResult result =
      RunCommand({"aperture", "50", "60", "120", "--printer=/tmp/x.prn"}, printer);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standard_error, "lumivant aperture: Device unavailable\n");
  // The path is handed over before the port fails to open, so it is recorded although nothing is
  // printed.
  EXPECT_EQ(printer.paths, (std::vector<std::optional<std::string>>{"/tmp/x.prn"}));

  // Out of paper is not waited on: there is nobody to press a key.
  PrinterAsked out_of_paper;
  // This port is a new one, so that the failure to open set above cannot hide running out of
  // paper.
  out_of_paper.port.FailAt(20, kOutOfPaper);
  EXPECT_EQ(RunCommand({"aperture", "50", "60", "120", "--printer"}, out_of_paper).status, 1);
}

TEST(SubcommandTest, HelpDescribesEachSubcommandWithAnExample) {
  for (const char* name : {"dof", "aperture", "flash", "chart"}) {
    SCOPED_TRACE(name);
    const SubcommandResult help = RunCommand({"help", name});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.standard_output.starts_with(std::string("usage: lumivant ") + name));
    EXPECT_NE(help.standard_output.find(std::string("Example: lumivant ") + name),
              std::string::npos);
    // Both ways of asking for help must give the same text.
    EXPECT_EQ(RunCommand({name, "--help"}).standard_output, help.standard_output);
    // The blanks around the name make sure that it stands as a word of its own and is not found
    // inside a longer one.
    EXPECT_NE(SubcommandsOverview().find(std::string("  ") + name + " "), std::string::npos);
  }
  EXPECT_EQ(RunCommand({"help", "nothing"}).status, 2);
}

}  // namespace
}  // namespace lumivant
