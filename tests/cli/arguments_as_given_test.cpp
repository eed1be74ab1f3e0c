/*
 * Runs whole command lines through RunLine and compares the exit status, the standard output and
 * the first line of standard error with what is expected. Refusals are gathered in tables that
 * CheckRefusals walks through; results are compared as text, as parsed JSON or with the printout
 * of the interactive program. Where a case needs another character set or a field of a chosen
 * type, the conversion and rendering functions are called directly. Status 2 stands for words that
 * are refused, status 1 for numbers that are read but that the calculation cannot take.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/interactive_printout.h"
#include "cli/report.h"
#include "cli/subcommands.h"
#include "console/locale_characters.h"
#include "flash/flash_light_values.h"
#include "flash/guide_number_chart.h"

namespace lumivant {
namespace {

// What the command line makes of the words it is given: texts in the locale's character set and
// the program's, numbers as typed, and refusals that name what is wrong.

std::string FirstLine(const std::string& text) {
  // Without a line end, find gives npos and the whole text is returned, so an empty standard error
  // compares as "".
  return text.substr(0, text.find('\n'));
}

// In Latin-1 each byte has the number of its Unicode character, so \xe9 becomes U+00E9. Byte 0
// keeps the zero it was initialised with.
std::array<char32_t, 256> Latin1() {
  std::array<char32_t, 256> characters{};
  for (int byte = 1; byte < 256; ++byte) characters[byte] = static_cast<char32_t>(byte);
  return characters;
}

struct RefusalCase {
  Arguments arguments;
  int status;
  std::string message;  // the first line of standard error
  bool usage = false;   // the usage follows it
};

// A refusal must leave standard output empty, so that a reader of the output never takes part of a
// chart for a result. The message doubles as the trace, which tells the failing row of the table.
void CheckRefusals(const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.message);
    const SubcommandResult result = RunLine(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(FirstLine(result.standard_error), c.message);
    // Compared with `usage` in both directions: a usage text that appears where none is expected
    // fails as well. The leading line end in the search asks for the usage on a line of its own
    // after the message.
    EXPECT_EQ(result.standard_error.find("\nusage: lumivant ") != std::string::npos, c.usage)
        << result.standard_error;
  }
}

// The messages show a refused byte as the four characters \x1b, not as the byte itself, hence the
// doubled backslashes in the expected texts. Where a hex escape is followed by "2J" the literal is
// split in two, because the compiler would otherwise read the 2 as a further digit of the escape.
TEST(ArgumentsAsGivenTest, TextsThatAreNoCharactersOrNotTheProgramsAreRefused) {
  // One character more than the 255 that are taken.
  const std::string long_text(256, 'x');
  // clang-format off
  CheckRefusals({
      {{"chart", "caf\xe9", "80", "100", "--format", "json"}, 2, "lumivant chart: DESCRIPTION \"caf\\xe9\": not a text in the locale's character set (UTF-8)"},
      {{"flash", "--film-speed", "100", "caf\xe9:80:100", "--format", "json"}, 2, "lumivant flash: DESCRIPTION \"caf\\xe9\": not a text in the locale's character set (UTF-8)"},
      {{"chart", "a\x1b[31mred", "80", "100"}, 2, "lumivant chart: DESCRIPTION \"a\\x1b[31mred\": a control character (\\x1b)"},
      {{"chart", "a\tb", "80", "100"}, 2, "lumivant chart: DESCRIPTION \"a\\x09b\": a control character (\\x09)"},
      {{"chart", "a\x7f", "80", "100"}, 2, "lumivant chart: DESCRIPTION \"a\\x7f\": a control character (\\x7f)"},
      {{"chart", "a\xc2\x9b" "2J", "80", "100"}, 2, "lumivant chart: DESCRIPTION \"a\\x9b2J\": a control character (\\x9b)"},
      {{"chart", "snow\xe2\x98\x83", "80", "100"}, 2, "lumivant chart: DESCRIPTION \"snow\xe2\x98\x83\": \"\xe2\x98\x83\" is not in the printer's character set (code page 437)"},
      {{"chart", long_text, "80", "100"}, 2, "lumivant chart: DESCRIPTION: more than 255 characters"},
  });
  // clang-format on
  // As many characters as an entry holds, some of two bytes, are taken.
  const SubcommandResult longest = RunLine(
      {"chart", std::string(250, 'x') + "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4", "80", "100"});
  // 250 characters of one byte and five of two make 255 characters in 260 bytes: a limit counted
  // in bytes would refuse this text.
  EXPECT_EQ(longest.status, 0) << longest.standard_error;
}

TEST(ArgumentsAsGivenTest, TextsAreReadInTheLocalesCharacterSet) {
  // The character set is passed in rather than taken from the process, so the test gives the same
  // result in whatever locale it runs.
  const LocaleCharacters latin1 = LocaleCharacters::SingleByte(Latin1(), "ISO-8859-1");
  // é is \xe9 in Latin-1, \x82 in code page 437; the Latin-1 locale writes it back as \xe9.
  const ProgramText cafe = ProgramTextOf("caf\xe9", latin1);
  EXPECT_EQ(cafe.problem, TextProblem::None);
  EXPECT_EQ(cafe.codes, "caf\x82");
  EXPECT_EQ(LocaleTextOf(cafe.codes, latin1), "caf\xe9");
  EXPECT_EQ(LocaleTextOf(cafe.codes, LocaleCharacters::Utf8()), "caf\xc3\xa9");
  // A character of code page 437 that Latin-1 lacks is written as "?"; line ends stay.
  EXPECT_EQ(LocaleTextOf("\xb0\r\n", latin1), "?\r\n");
  // The byte that is a whole character in Latin-1 opens a three-byte sequence in UTF-8; with
  // nothing after it, it is no character at all.
  EXPECT_EQ(ProgramTextOf("caf\xe9", LocaleCharacters::Utf8()).problem, TextProblem::NotInLocale);
}

TEST(ArgumentsAsGivenTest, ColumnsCountCharactersAsOnTheScreens) {
  // The table and the chart with a description of a two-byte character are the screens' own
  // printouts, written in UTF-8.
  const auto utf8 = [](const std::string& codes) {
    return LocaleTextOf(codes, LocaleCharacters::Utf8());
  };
  // The same units are given once as arguments in UTF-8 and once as typed keys in the program's
  // codes, where ä is \x84 and \r is the Enter key. --crlf gives the command line's output the
  // line ends of the printout, which the conversion to UTF-8 leaves as they are.
  EXPECT_EQ(
      RunLine({"flash", "--film-speed", "100", "Blitzger\xc3\xa4t:80:100", "main:80:100", "--crlf"})
          .standard_output,
      utf8(testing::InteractivePrintout(FlashLightValues,
                                        "Blitzger\x84t\r80\r100\remain\r80\r100\rc100\rp")));
  EXPECT_EQ(RunLine({"chart", "Blitzger\xc3\xa4t", "80", "100", "--crlf"}).standard_output,
            utf8(testing::InteractivePrintout(GuideNumberChart, "Blitzger\x84t\r80\r100\rp")));
  // The rows' numbers stand in the same columns.
  const std::vector<std::string> lines =
      LinesOf(RunLine({"flash", "--film-speed", "100", "Blitzger\xc3\xa4t:80:100", "main:80:100"})
                  .standard_output);
  ASSERT_GE(lines.size(), 6u);
  // Counted from the end, because ä makes one row a byte longer than it has characters, and
  // positions from the start would differ. Both units have guide number 80 and film speed 100, so
  // the ends of the two rows must agree. Each row needs at least 40 bytes, or the subtraction
  // would wrap.
  EXPECT_EQ(lines[4].substr(lines[4].size() - 40), lines[5].substr(lines[5].size() - 40));
}

TEST(ArgumentsAsGivenTest, JsonCarriesTheDescriptionInUtf8) {
  const SubcommandResult json =
      RunLine({"chart", "Blitzger\xc3\xa4t", "80", "100", "--format", "json"});
  // Ends the test here on a failure, since parsing an empty output would throw and hide the
  // message of standard error.
  ASSERT_EQ(json.status, 0) << json.standard_error;
  EXPECT_EQ(nlohmann::json::parse(json.standard_output)["description"], "Blitzger\xc3\xa4t");
  EXPECT_EQ(LinesOf(RunLine({"chart", "Blitzger\xc3\xa4t", "80", "100", "--format", "csv"})
                        .standard_output)[1],
            "6,19.59592,Blitzger\xc3\xa4t,64");
  // In a locale of another set, JSON is ASCII, each other character escaped.
  Report report;
  // A report holds texts in the program's codes, so the renderer has to turn \x84 into U+00E4
  // before it escapes it.
  report.top = {{"description", std::string("Blitzger\x84t")}};
  EXPECT_EQ(RenderJson(report, true), "{\n  \"description\": \"Blitzger\\u00e4t\"\n}\n");
}

// An apostrophe goes before a text that begins with =, +, -, @, a tab or a carriage return; the
// same sign further in, as in a=b, changes nothing. Quoting comes after the guard, so the
// apostrophe stands inside the quotes and the text's own quotes are doubled. The field's type
// decides, not its look: the text -1 is guarded, the float -8 is written as a plain number.
TEST(ArgumentsAsGivenTest, CsvTextsThatASpreadsheetWouldEvaluateAreGuarded) {
  struct GuardCase {
    Field field;
    std::string written;
  };
  const GuardCase cases[] = {
      {{"t", std::string("=HYPERLINK(\"x\")")}, "\"'=HYPERLINK(\"\"x\"\")\""},
      {{"t", std::string("+1")}, "'+1"},
      {{"t", std::string("-1")}, "'-1"},
      {{"t", std::string("@SUM(A1)")}, "'@SUM(A1)"},
      {{"t", std::string("\tx")}, "'\tx"},
      {{"t", std::string("\rx")}, "\"'\rx\""},
      {{"t", std::string("a=b")}, "a=b"},
      {{"t", -8.0f}, "-8"},  // a number never
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.written);
    Report report;
    report.csv_lines = {{c.field}};
    // The field's name gives the header line, and both lines end in CR LF.
    EXPECT_EQ(RenderCsv(report), "t\r\n" + c.written + "\r\n");
  }
  // The guard also has to hold for a description that comes in as an argument. The numbers after
  // it: 80 x 80 / 100 = 64, and for film speed 400 the guide number 80 x sqrt(400 / 100) = 160.
  EXPECT_EQ(LinesOf(RunLine({"flash", "--film-speed", "400", "=HYPERLINK(\"x\"):80:100", "--format",
                             "csv"})
                        .standard_output)[1],
            "\"'=HYPERLINK(\"\"x\"\")\",80,100,64,400,160,unit");
}

TEST(ArgumentsAsGivenTest, TypedDistancesAreWrittenAsRead) {
  struct DistanceCase {
    Arguments arguments;
    std::string line;  // the first chart row, or the result's first two lines joined
  };
  // WIDEST and SMALLEST are both 8, which leaves a single row, the last line of the output.
  const std::vector<std::string> cm =
      LinesOf(RunLine({"dof", "50", "8", "8", "85", "--unit", "cm"}).standard_output);
  // The numbers can be checked against each other: with 1074.296 as the hyperfocal distance,
  // 1074.296 x 85 / (1074.296 + 85) gives about 78.768 and 1074.296 x 85 / (1074.296 - 85) about
  // 92.303.
  EXPECT_EQ(cm.back(), " 85 cm         8             78.76778      92.30318      1074.296 cm");
  for (const char* unit : {"m", "ft"}) {
    SCOPED_TRACE(unit);
    const nlohmann::json json = nlohmann::json::parse(
        RunLine({"aperture", "50", "6.7", "7.8", "--unit", unit, "--format", "json"})
            .standard_output);
    // Neither 6.7 nor 7.8 has an exact binary value, so a conversion to another unit and back
    // could show in the last digits; the output must give the number as it was typed.
    EXPECT_EQ(json["desired_near_limit"], 6.7);
    EXPECT_EQ(json["desired_far_limit"], 7.8);
    const std::vector<std::string> text =
        LinesOf(RunLine({"aperture", "50", "6.7", "7.8", "--unit", unit}).standard_output);
    EXPECT_TRUE(text[1].starts_with("For a desired near depth of field limit of 6.7 ")) << text[1];
    EXPECT_TRUE(text[2].starts_with("and a desired far depth of field limit of 7.8 ")) << text[2];
  }
  const nlohmann::json feet = nlohmann::json::parse(
      RunLine({"dof", "50", "8", "8", "6.7", "--unit", "feet", "--format", "json"})
          .standard_output);
  EXPECT_EQ(feet["focus_distance"], 6.7);
  // --feet takes inches and writes feet: a computed distance, converted.
  const nlohmann::json converted = nlohmann::json::parse(
      RunLine({"dof", "50", "8", "8", "85", "--feet", "--format", "json"}).standard_output);
  // 85 inches / 12 = 7.083333 feet, to seven digits.
  EXPECT_EQ(converted["focus_distance"], 7.083333);
}

// Empty, blank, blank inside and not a number are told apart, each with its own wording. The usage
// follows when the bad number belongs to an option, not when it is an argument. Of several bad
// arguments the first is named, as FOCAL is for three empty ones. A unit is split at its colons
// before its numbers are read, so the message quotes " 8 0" with its leading blank.
TEST(ArgumentsAsGivenTest, NumbersThatAreNoNumbersOnTheCommandLine) {
  // clang-format off
  CheckRefusals({
      {{"dof", "50", "8", "8", ""}, 2, "lumivant dof: DISTANCE \"\": empty, not a number"},
      {{"dof", "50", "8", "8", " "}, 2, "lumivant dof: DISTANCE \" \": blank, not a number"},
      {{"dof", "50", "8", "8", "1 2"}, 2, "lumivant dof: DISTANCE \"1 2\": a blank inside a number"},
      {{"dof", "50", "8", "8", "abc"}, 2, "lumivant dof: DISTANCE \"abc\": not a number (Redo from start)"},
      {{"aperture", "", "", ""}, 2, "lumivant aperture: FOCAL \"\": empty, not a number"},
      {{"flash", "--film-speed", "", "main:80:100"}, 2, "lumivant flash: --film-speed \"\": empty, not a number", true},
      {{"flash", "--film-speed", "x", "main:80:100"}, 2, "lumivant flash: --film-speed \"x\": not a number (Redo from start)", true},
      {{"flash", "--film-speed", "100", "main: 8 0:100"}, 2, "lumivant flash: GUIDE \" 8 0\": a blank inside a number"},
      {{"dof", "50", "8", "8", "120", "--coc", "x"}, 2, "lumivant dof: --coc \"x\": not a number (Redo from start)", true},
      {{"dof", "50", "8", "8", "120", "--coc", "0"}, 2, "lumivant dof: --coc \"0\": not above 0", true},
      {{"dof", "50", "8", "8", "120", "--stops", "4"}, 2, "lumivant dof: --stops \"4\": not 1, 2 or 3", true},
  });
  // clang-format on
  // Blanks around a number are no blanks inside it.
  EXPECT_EQ(RunLine({"dof", "50", "8", "8", " 120 "}).status, 0);
}

// The focal length is in millimetres and the distance in the chosen unit, so the two are compared
// after conversion: 5 cm is exactly 50 mm and is refused, as is a negative distance. With NEAR 60
// and FAR 50 in millimetres the first passes and FAR is the one named.
TEST(ArgumentsAsGivenTest, ChartsWithoutRowsAndDistancesInsideTheLensAreRefused) {
  // The same message is expected for text, CSV and SVG: the refusal comes before a format has its
  // say. WIDEST 17 against SMALLEST 16 is refused while 16.5 is charted further down, so the rule
  // is whether a row comes out, not a plain comparison of the two numbers.
  const std::string no_rows =
      "lumivant dof: WIDEST \"22\" lies above SMALLEST \"16\": no aperture to chart (the rows go "
      "from WIDEST up to SMALLEST)";
  // clang-format off
  CheckRefusals({
      {{"dof", "50", "22", "16", "120"}, 2, no_rows},
      {{"dof", "50", "22", "16", "120", "--format", "csv"}, 2, no_rows},
      {{"dof", "50", "22", "16", "120", "--format", "svg"}, 2, no_rows},
      {{"dof", "50", "17", "16", "120"}, 2, "lumivant dof: WIDEST \"17\" lies above SMALLEST \"16\": no aperture to chart (the rows go from WIDEST up to SMALLEST)"},
      {{"dof", "50", "2.8", "8", "1", "--unit", "cm"}, 2, "lumivant dof: DISTANCE \"1\": not beyond the focal length of 50 mm, where no lens can focus"},
      {{"dof", "50", "2.8", "8", "5", "--unit", "cm"}, 2, "lumivant dof: DISTANCE \"5\": not beyond the focal length of 50 mm, where no lens can focus"},
      {{"dof", "50", "2.8", "8", "-120"}, 2, "lumivant dof: DISTANCE \"-120\": not beyond the focal length of 50 mm, where no lens can focus"},
      {{"aperture", "50", "1", "5", "--unit", "cm"}, 2, "lumivant aperture: NEAR \"1\": not beyond the focal length of 50 mm, where no lens can focus"},
      {{"aperture", "50", "60", "50", "--unit", "mm"}, 2, "lumivant aperture: FAR \"50\": not beyond the focal length of 50 mm, where no lens can focus"},
  });
  // clang-format on
  // A row at all, and a distance just beyond the lens, are charted.
  EXPECT_EQ(RunLine({"dof", "50", "16.5", "16", "120"}).status, 0);
  // 5.01 cm is 50.1 mm, a tenth of a millimetre beyond the refused 5 cm.
  EXPECT_EQ(RunLine({"dof", "50", "2.8", "8", "5.01", "--unit", "cm"}).status, 0);
}

// Surplus arguments and faulty options bring the usage; a bad value inside a unit or an unknown
// subcommand does not. Numbers that can be read but not calculated with end in status 1, and the
// message quotes the word as typed: the whole unit for flash, the single argument for chart.
TEST(ArgumentsAsGivenTest, MessagesNameTheWordAndShowTheUsageForOptions) {
  // clang-format off
  CheckRefusals({
      {{"dof", "50", "8", "8", "120", "5"}, 2, "lumivant dof: unexpected argument \"5\"", true},
      {{"chart", "main", "80", "100", "x"}, 2, "lumivant chart: unexpected argument \"x\"", true},
      {{"dof", "50", "8", "8", "120", "--format", "json", "--crlf"}, 2, "lumivant dof: --crlf is for text and CSV", true},
      {{"dof", "50", "8", "8", "120", "--format", "svg", "--crlf"}, 2, "lumivant dof: --crlf is for text and CSV", true},
      {{"aperture", "50", "60", "120", "--format", "csv", "--printer"}, 2, "lumivant aperture: --printer prints text only", true},
      {{"flash", "--film-speed", "-100", "main:80:100"}, 1, "lumivant flash: --film-speed \"-100\": Illegal function call"},
      {{"flash", "--film-speed", "100", "main:80:-100"}, 1, "lumivant flash: unit \"main:80:-100\": Illegal function call"},
      {{"chart", "main", "80", "-100"}, 1, "lumivant chart: ASA \"-100\": Illegal function call"},
      {{"chart", "main", "80", "0"}, 1, "lumivant chart: ASA \"0\": Division by zero"},
      // A word a message names cannot act on the terminal.
      {{"dof", "50", "8", "8", "120", "--\x1b[2J"}, 2, "lumivant dof: unknown option \"--\\x1b[2J\"", true},
      {{"flash", "--film-speed", "100", "a\x1b[2J:1"}, 2, "lumivant flash: unit \"a\\x1b[2J:1\": expected DESCRIPTION:GUIDE:ASA"},
      {{"help", "\x1b[2J"}, 2, "lumivant help: no subcommand \"\\x1b[2J\""},
      // A C1 control (U+009B, a terminal's one-character CSI) in an option as in an argument.
      {{"dof", "50", "8", "8", "120", "--\xc2\x9b" "2J"}, 2, "lumivant dof: unknown option \"--\\x9b2J\"", true},
      {{"dof", "50", "8", "8", "120", "--sensor", "\x1b[31mX"}, 2, "lumivant dof: unknown sensor \"\\x1b[31mX\" (full-frame, aps-h, aps-c, aps-c-canon, m43, 1-inch, 44x33, 645, 6x6, 6x7, 4x5, or a frame WxH in millimetres)", true},
  });
  // clang-format on
  // --crlf with CSV changes nothing: its lines end so anyway.
  EXPECT_EQ(RunLine({"chart", "main", "80", "100", "--format", "csv", "--crlf"}).standard_output,
            RunLine({"chart", "main", "80", "100", "--format", "csv"}).standard_output);
}

// Five reference charts are made once, and every longer name of a unit must give exactly the chart
// of its short form. The distances fit the units: 120 inches are 10 feet, and 3 metres are 300
// centimetres or 3000 millimetres.
TEST(ArgumentsAsGivenTest, UnitsByTheirWrittenNames) {
  const std::string metres = RunLine({"dof", "50", "2.8", "4", "3", "--unit", "m"}).standard_output;
  // Made without --unit, so the rows for "in", "inch" and "inches" also show that inches are the
  // default.
  const std::string inches = RunLine({"dof", "50", "2.8", "4", "120"}).standard_output;
  const std::string feet = RunLine({"dof", "50", "2.8", "4", "10", "--unit", "ft"}).standard_output;
  const std::string cm = RunLine({"dof", "50", "2.8", "4", "300", "--unit", "cm"}).standard_output;
  const std::string mm = RunLine({"dof", "50", "2.8", "4", "3000", "--unit", "mm"}).standard_output;
  struct WordCase {
    const char* word;
    const char* distance;
    // Points to one of the reference strings above, which outlive the table.
    const std::string* chart;
  };
  const WordCase cases[] = {
      {"in", "120", &inches},       {"inch", "120", &inches},    {"inches", "120", &inches},
      {"foot", "10", &feet},        {"feet", "10", &feet},       {"metre", "3", &metres},
      {"metres", "3", &metres},     {"meter", "3", &metres},     {"meters", "3", &metres},
      {"centimetre", "300", &cm},   {"centimeters", "300", &cm}, {"millimetre", "3000", &mm},
      {"millimetres", "3000", &mm}, {"millimeter", "3000", &mm}, {"millimeters", "3000", &mm},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.word);
    const SubcommandResult result =
        RunLine({"dof", "50", "2.8", "4", c.distance, "--unit", c.word});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, *c.chart);
  }
}

// Looks for telling pieces of the help instead of its full text, so other wording can change
// freely. What the two commands share is checked in the loop, what sets them apart outside it: dof
// offers SVG, while the word must not occur anywhere in the help for aperture.
TEST(ArgumentsAsGivenTest, HelpTellsEachOptionAsTheCommandTakesIt) {
  const std::string dof = RunLine({"help", "dof"}).standard_output;
  const std::string aperture = RunLine({"help", "aperture"}).standard_output;
  // The formats below the usage are the usage's own.
  EXPECT_NE(dof.find("  --format text|csv|json|svg\n"), std::string::npos) << dof;
  EXPECT_EQ(aperture.find("svg"), std::string::npos);
  EXPECT_NE(aperture.find("  --format text|csv|json  "), std::string::npos);
  for (const std::string* help : {&dof, &aperture}) {
    EXPECT_NE(help->find("not with --printer"), std::string::npos);
    EXPECT_NE(help->find("LUMIVANT_PRINTER_CHARSET=utf-8"), std::string::npos);
    EXPECT_NE(help->find("leading '"), std::string::npos);
  }
  EXPECT_NE(dof.find("not with JSON or SVG"), std::string::npos);
  // The line end in the search makes sure that no "or SVG" follows here.
  EXPECT_NE(aperture.find("not with JSON\n"), std::string::npos);
}

TEST(ArgumentsAsGivenTest, CsvAndJsonCarryWhatTheChartSays) {
  // A unit of guide number 0 is left off the paper, not out of the data; the total is marked.
  const Arguments units = {"flash",       "--film-speed", "100",
                           "main:80:100", "bounce:0:100", "ALLFLASH:40:25"};
  // Both runs start from a copy of `units`, so the format options of one do not reach the other.
  // The expected rows: 80 x 80 / 100 = 64 and 40 x 40 / 25 = 64, together 128, and sqrt(128 x 100)
  // = 113.1371 for the total. One unit bears the name ALLFLASH, as the total does, so the last
  // column is what tells the two rows apart.
  Arguments csv = units;
  csv.insert(csv.end(), {"--format", "csv"});
  EXPECT_EQ(LinesOf(RunLine(csv).standard_output),
            (std::vector<std::string>{
                "description,guide_number,film_speed,light_value,table_film_speed,"
                "correct_guide_number,row",
                "main,80,100,64,100,80,unit", "bounce,0,100,0,100,0,unit",
                "ALLFLASH,40,25,64,100,80,unit", "ALLFLASH,,,128,100,113.1371,total"}));
  Arguments json = units;
  json.insert(json.end(), {"--format", "json"});
  const nlohmann::json object = nlohmann::json::parse(RunLine(json).standard_output);
  // Three units and no fourth entry: the total is not among them. The assertion also guards the
  // indexes used below.
  ASSERT_EQ(object["units"].size(), 3u);
  EXPECT_EQ(object["units"][1]["description"], "bounce");
  EXPECT_EQ(object["units"][1]["light_value"], 0);
  EXPECT_EQ(object["units"][1]["correct_guide_number"], 0);
  // Film speed 25 converted to the table's 100: 40 x sqrt(100 / 25) = 80.
  EXPECT_EQ(object["units"][2]["correct_guide_number"], 80);
}

}  // namespace
}  // namespace lumivant
