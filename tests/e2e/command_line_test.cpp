// The program's own options, as a shell runs it: no terminal needed for --help, --version and
// mistakes; the printer path given with --printer in a pseudo-terminal.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"
#include "e2e/spool_file.h"
#include "support/worked_chart.h"

namespace lumivant::e2e {
namespace {

// Runs the built program with real argument lists and checks its exit status, its two output
// streams and the bytes that reach the printer's file. RunWithoutTerminal hands back a CapturedRun
// with the wait status and both streams; where the screens must print too, a PtySession types the
// keys and the spool file is read afterwards. Printer path, character set and locale reach the
// child through environment variables set in this process, so a test that sets one clears it again
// for those after it. Expected texts come from the constants and builders here and from the shared
// worked chart.
const std::string kProgram = LUMIVANT_BINARY;
// Compared as a prefix or a substring, so the options listed after it can change without touching
// the tests that use it.
const std::string kUsageStart = "usage: lumivant [--printer PATH]";

TEST(CommandLineTest, HelpAndVersionWithoutATerminal) {
  const CapturedRun help = RunWithoutTerminal(kProgram, {"--help"});
  // WEXITSTATUS means something only for a child that ended by itself, so a run killed by a signal
  // must stop the test here.
  ASSERT_TRUE(WIFEXITED(help.wait_status));
  EXPECT_EQ(WEXITSTATUS(help.wait_status), 0);
  EXPECT_TRUE(help.standard_output.starts_with(kUsageStart)) << help.standard_output;
  // The two blanks before a subcommand's name match its indented entry in the list; "lumivant dof"
  // in a usage line has a single blank and would not do.
  for (const char* part : {"LUMIVANT_PRINTER", "Ctrl+Left/Right", "  dof ", "  chart "}) {
    EXPECT_NE(help.standard_output.find(part), std::string::npos) << part;
  }
  // Help that was asked for goes to standard output alone; usage shown after a mistake goes to
  // standard error, as the next test checks.
  EXPECT_EQ(help.standard_error, "");

  const CapturedRun version = RunWithoutTerminal(kProgram, {"--version"});
  EXPECT_EQ(WEXITSTATUS(version.wait_status), 0);
  // The text after "(build " is left unchecked, since it may differ from one build to the next.
  EXPECT_TRUE(version.standard_output.starts_with("LUMIVANT 1.0 (build "));
}

TEST(CommandLineTest, MistakesAreNamedWithTheUsageAndStatusTwo) {
  // The last one is a known option, refused because no path follows it.
  for (const char* option : {"--no-such-option", "-t", "--printer"}) {
    SCOPED_TRACE(option);
    const CapturedRun run = RunWithoutTerminal(kProgram, {option});
    EXPECT_TRUE(WIFEXITED(run.wait_status));
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 2);
    // Without a line feed, find gives npos and substr keeps the whole text, so a failure still
    // shows what was written.
    const std::string first_line = run.standard_error.substr(0, run.standard_error.find('\n'));
    EXPECT_NE(first_line.find(option), std::string::npos) << first_line;
    // The line feed in front makes the usage begin on a line of its own, after the line that names
    // the option.
    EXPECT_NE(run.standard_error.find("\n" + kUsageStart), std::string::npos);
    EXPECT_EQ(run.standard_output, "");
  }
}

// The program's usage, as a refusal ends with it.
const std::string kProgramUsage =
    "usage: lumivant [--printer PATH] [--no-title] | --title-png FILE | --help | --version\n"
    "       lumivant dof|aperture|flash|chart|stack|card ARGUMENTS... (lumivant help SUBCOMMAND)\n";
// Serves two kinds of check: refusals must end with exactly this text, and the output of "help
// dof" must begin with it.
const std::string kDofUsage =
    "usage: lumivant dof FOCAL WIDEST SMALLEST DISTANCE [--feet | --unit in|ft|m|cm|mm] "
    "[--coc MM | --sensor NAME|WxH] [--stops 1|2|3] [--marked] [--thin-lens] [--diffraction] "
    "[--format text|csv|json|svg] [--crlf] [--printer [PATH]]\n";
// It has no --feet, which is why the table below expects that option to be unknown here though dof
// takes it.
const std::string kApertureUsage =
    "usage: lumivant aperture FOCAL NEAR FAR [--unit in|ft|m|cm|mm] [--coc MM | --sensor NAME|WxH] "
    "[--marked] [--thin-lens] [--diffraction] [--format text|csv|json] [--crlf] "
    "[--printer [PATH]]\n";
const std::string kFlashUsage =
    "usage: lumivant flash --film-speed ASA DESCRIPTION:GUIDE:ASA ... [--format text|csv|json] "
    "[--crlf] [--printer [PATH]]\n";

// The worked chart's printout, with the line ends given.
std::string WorkedPrintout(const std::string& line_end) {
  // The printout opens with an empty line, which is nothing but one line end: "\n" on standard
  // output, "\r\n" on the printer.
  std::string text = line_end;
  // Heading first, then the rows. The list holds pointers because an initializer list cannot hold
  // references, and the vectors need no copying.
  for (const auto* lines : {&testing::kWorkedHeading, &testing::kWorkedRowsInches}) {
    for (const std::string& line : *lines) text += line + line_end;
  }
  return text;
}

// For 50 mm and limits of 60 and 120 inches, focal_length_in is 50 / 25.4 = 1.968504 and
// focus_distance is 2 * 60 * 120 / (60 + 120) = 80. The unit is inches, so focal_length repeats
// 1.968504; coc_mm stays empty because the line gives neither --coc nor --sensor.
const std::string kApertureCsvHeader =
    "focal_length_mm,desired_near_limit,desired_far_limit,focal_length_in,focus_distance,"
    "required_aperture,unit,focal_length,coc_mm\r\n";

// Ten units of light value 1: each 10 at ASA 100, all ten together the square root of 1000.
std::string FlashUnitsCsv(int units) {
  std::string csv =
      "description,guide_number,film_speed,light_value,table_film_speed,correct_guide_number,"
      "row\r\n";
  // Units are named a, b, c and so on, in step with FlashUnitWords; ten of them end at j.
  for (int unit = 0; unit < units; ++unit)
    csv += std::string(1, char('a' + unit)) + ",1,1,1,100,10,unit\r\n";
  // The total is fixed text, so the result is right for ten units alone: light values add up to
  // 10, and the square root of 10 * 100 is 31.62278. Another count would need this row worked out
  // anew.
  return csv + "ALLFLASH,,,10,100,31.62278,total\r\n";
}

// Builds the command line whose answer FlashUnitsCsv gives. Each unit reads DESCRIPTION:GUIDE:ASA,
// so "a:1:1" is guide number 1 at ASA 1, which becomes 1 * sqrt(100 / 1) = 10 at ASA 100.
std::vector<std::string> FlashUnitWords(int units) {
  std::vector<std::string> words = {"flash", "--film-speed", "100", "--format=csv"};
  for (int unit = 0; unit < units; ++unit)
    words.push_back(std::string(1, char('a' + unit)) + ":1:1");
  return words;
}

// One command line and everything it must lead to. The streams are compared whole, so an extra or
// missing line end fails the case.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> words;  // PRINTER stands for the spool file, DIRECTORY for a directory
  int status;
  std::string standard_output;
  std::string standard_error;
  // Left out, it still demands something: nothing may have reached the spool file.
  std::string printed = "";  // what reached the spool file
};

// A spool file is the printer (LUMIVANT_PRINTER, and PRINTER in the words); a line that does not
// ask for the printer leaves it untouched.
TEST(CommandLineTest, CommandLinesWithTheirStatusOutputAndPrintout) {
  // Shared by the --crlf case on standard output and the --printer cases, which must give the same
  // bytes.
  const std::string crlf_chart = WorkedPrintout("\r\n");
  // clang-format off
  const CommandLineCase cases[] = {
      {"the chart", {"dof", "50", "1.8", "22", "120"}, 0, WorkedPrintout("\n"), ""},
      {"the chart with the printer's line ends", {"dof", "50", "1.8", "22", "120", "--crlf"}, 0, crlf_chart, ""},
      {"--printer PATH after the subcommand", {"dof", "50", "1.8", "22", "120", "--printer", "PRINTER"}, 0, "", "", crlf_chart},
      {"--printer=PATH before the subcommand", {"--printer=PRINTER", "dof", "50", "1.8", "22", "120"}, 0, "", "", crlf_chart},
      {"--printer PATH before the subcommand", {"--printer", "PRINTER", "dof", "50", "1.8", "22", "120"}, 0, "", "", crlf_chart},
      {"--printer PATH among the arguments", {"dof", "50", "--printer", "PRINTER", "1.8", "22", "120"}, 0, "", "", crlf_chart},
      {"--printer alone at the end: LUMIVANT_PRINTER", {"dof", "50", "1.8", "22", "120", "--printer"}, 0, "", "", crlf_chart},
      {"--printer alone before an option", {"dof", "--printer", "--crlf", "50", "1.8", "22", "120"}, 0, "", "", crlf_chart},
      {"--format VALUE", {"aperture", "50", "60", "120", "--format", "csv"}, 0, kApertureCsvHeader + "50,60,120,1.968504,80,14.09837,inches,1.968504,\r\n", ""},
      {"--format=VALUE before the arguments", {"aperture", "--format=csv", "50", "60", "120"}, 0, kApertureCsvHeader + "50,60,120,1.968504,80,14.09837,inches,1.968504,\r\n", ""},
      // Refused as the focal length they stand for, not as unknown options.
      {"a negative number is an argument", {"aperture", "-50", "60", "120", "--format", "csv"}, 2, "", "lumivant aperture: FOCAL \"-50\": not above 0\n"},
      {"a negative number without a leading 0", {"aperture", "-.5", "60", "120", "--format", "csv"}, 2, "", "lumivant aperture: FOCAL \"-.5\": not above 0\n"},
      {"-- ends the options", {"aperture", "--format", "csv", "--", "-50", "60", "120"}, 2, "", "lumivant aperture: FOCAL \"-50\": not above 0\n"},
      {"after --, an option's name is an argument", {"chart", "--", "--feet", "80", "100", "--format=json"}, 2, "", "lumivant chart: unexpected argument \"--format=json\"\nusage: lumivant chart DESCRIPTION GUIDE ASA [--format text|csv|json] [--crlf] [--printer [PATH]]\n"},
      {"a chart without rows is refused", {"dof", "50", "22", "1.8", "120", "--format", "csv"}, 2, "", "lumivant dof: WIDEST \"22\" lies above SMALLEST \"1.8\": no aperture to chart (the rows go from WIDEST up to SMALLEST)\n"},
      {"ten flash units", FlashUnitWords(10), 0, FlashUnitsCsv(10), ""},
      {"eleven flash units", FlashUnitWords(11), 2, "", "lumivant flash: at most 10 flash units\n" + kFlashUsage},
      {"unknown option", {"--colour"}, 2, "", "lumivant: unknown option \"--colour\"\n" + kProgramUsage},
      {"unknown short option", {"-x"}, 2, "", "lumivant: unknown option \"-x\"\n" + kProgramUsage},
      {"unknown option of a subcommand", {"dof", "50", "1.8", "22", "120", "--colour"}, 2, "", "lumivant dof: unknown option \"--colour\"\n" + kDofUsage},
      {"unknown option before the subcommand", {"--colour", "dof", "50", "1.8", "22", "120"}, 2, "", "lumivant dof: unknown option \"--colour\"\n" + kDofUsage},
      {"a name is never shortened", {"dof", "50", "1.8", "22", "120", "--form", "csv"}, 2, "", "lumivant dof: unknown option \"--form\"\n" + kDofUsage},
      {"an option of another subcommand", {"aperture", "50", "60", "120", "--feet"}, 2, "", "lumivant aperture: unknown option \"--feet\"\n" + kApertureUsage},
      {"an option of the program on the terminal", {"dof", "50", "1.8", "22", "120", "--no-title"}, 2, "", "lumivant dof: unknown option \"--no-title\"\n" + kDofUsage},
      {"a switch given a value", {"dof", "50", "1.8", "22", "120", "--crlf=yes"}, 2, "", "lumivant dof: option \"--crlf\" takes no value\n" + kDofUsage},
      {"a missing value", {"flash", "main:80:100", "--film-speed"}, 2, "", "lumivant flash: option \"--film-speed\" needs a value\n" + kFlashUsage},
      {"an option is no value", {"dof", "50", "1.8", "22", "120", "--format", "--crlf"}, 2, "", "lumivant dof: option \"--format\" needs a value\n" + kDofUsage},
      {"the program's printer path missing", {"--printer"}, 2, "", "lumivant: option \"--printer\" needs a value\n" + kProgramUsage},
      {"an empty printer path", {"dof", "50", "1.8", "22", "120", "--printer="}, 2, "", "lumivant dof: option \"--printer\" needs a value\n" + kDofUsage},
      {"a stray argument of the program", {"menu"}, 2, "", "lumivant: unexpected argument \"menu\"\n" + kProgramUsage},
      {"a stray argument of a subcommand", {"dof", "50", "1.8", "22", "120", "9"}, 2, "", "lumivant dof: unexpected argument \"9\"\n" + kDofUsage},
      {"a subcommand's name taken for the printer path", {"--printer", "dof", "50", "8", "8", "120"}, 2, "", "lumivant: --printer took \"dof\" for its printer path; write --printer=PATH, or --printer after the subcommand\n" + kProgramUsage},
      {"a description that is no text in the locale", {"chart", "caf\xe9", "80", "100", "--format", "json"}, 2, "", "lumivant chart: DESCRIPTION \"caf\\xe9\": not a text in the locale's character set (UTF-8)\n"},
      {"an empty number", {"dof", "50", "8", "8", ""}, 2, "", "lumivant dof: DISTANCE \"\": empty, not a number\n"},
      {"a number that cannot be read", {"aperture", "50", "60", "x"}, 2, "", "lumivant aperture: FAR \"x\": not a number (Redo from start)\n"},
      {"a number too large", {"aperture", "1E39", "60", "120"}, 2, "", "lumivant aperture: FOCAL \"1E39\": Overflow\n"},
      {"a number of the wrong type", {"aperture", "50", "7.5%", "120"}, 2, "", "lumivant aperture: NEAR \"7.5%\": Type mismatch\n"},
      {"values that cannot be worked", {"aperture", "50", "1E38", "2E38", "--unit", "ft"}, 1, "", "lumivant aperture: Overflow\n"},
      {"a printer that cannot be written", {"aperture", "50", "60", "120", "--printer", "DIRECTORY"}, 1, "", "lumivant aperture: printer DIRECTORY: Device unavailable (Is a directory)\n"},
  };
  // clang-format on
  SpoolFile spool;
  // Exists but cannot be opened for writing, which gives the "Is a directory" refusal its reason.
  TemporaryDirectory directory;
  // Children inherit this, so --printer without a path leads to the same file as PRINTER does, and
  // one check of the spool covers both.
  setenv("LUMIVANT_PRINTER", spool.path.c_str(), 1);
  const auto placed = [&](std::string text) {
    for (const auto& [name, path] :
         {std::pair{"PRINTER", spool.path}, {"DIRECTORY", directory.path}}) {
      // Each search starts again at the front and the loop ends when the word is gone, so a path
      // put in must not contain the word it replaces.
      for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.replace(at, std::string(name).size(), path);
      }
    }
    return text;
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words;
    for (const std::string& word : c.words) words.push_back(placed(word));
    // Removed before every run, so that a printout left by an earlier case cannot count for this
    // one. A case that prints has to make the file itself.
    std::remove(spool.path.c_str());
    const CapturedRun run = RunWithoutTerminal(kProgram, words);
    ASSERT_TRUE(WIFEXITED(run.wait_status));
    EXPECT_EQ(WEXITSTATUS(run.wait_status), c.status);
    EXPECT_EQ(run.standard_output, c.standard_output);
    // The message quotes the path as it was given, so the expected text needs the same replacement
    // as the words.
    EXPECT_EQ(run.standard_error, placed(c.standard_error));
    EXPECT_EQ(spool.Contents(), c.printed);
  }
  // Later tests run in the same process, and their children would inherit the path.
  unsetenv("LUMIVANT_PRINTER");
}

// The screens and the subcommands print a description in one character set: code page 437, or
// UTF-8 where LUMIVANT_PRINTER_CHARSET asks for it. Standard output is in the locale's set.
TEST(CommandLineTest, PrintoutsOfScreensAndSubcommandsShareTheirCharacterSet) {
  struct CharsetCase {
    const char* charset;  // nullptr: unset
    std::string description;
  };
  // The letter ä is the single byte 0x84 in code page 437 and the pair 0xC3 0xA4 in UTF-8. Unset
  // must give the same as cp437, and UTF-8 is taken in both spellings.
  const CharsetCase cases[] = {
      {nullptr, "Blitzger\x84t"},
      {"cp437", "Blitzger\x84t"},
      {"utf-8", "Blitzger\xc3\xa4t"},
      {"UTF8", "Blitzger\xc3\xa4t"},
  };
  // Two empty lines with the printer's line ends stand above the chart's heading; on standard
  // output the same two are "\n\n".
  const std::string start = "\r\n\r\n";
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.charset == nullptr ? "unset" : c.charset);
    if (c.charset == nullptr) {
      // Removed rather than set to an empty text, so that the default itself is tried.
      unsetenv("LUMIVANT_PRINTER_CHARSET");
    } else {
      setenv("LUMIVANT_PRINTER_CHARSET", c.charset, 1);
    }
    // A new file each round, so that its whole contents can be compared with what the screens
    // print.
    SpoolFile command_line;
    const CapturedRun run = RunWithoutTerminal(
        kProgram, {"chart", "Blitzger\xc3\xa4t", "80", "100", "--printer", command_line.path});
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 0) << run.standard_error;
    // Only the start is checked against a fixed text; the rest is covered by the comparison with
    // the screens' printout below.
    EXPECT_TRUE(command_line.Contents().starts_with(start + c.description + " flash  "))
        << command_line.Contents().substr(0, 40);

    SpoolFile screens;
    SessionOptions options;
    // The screens get their printer from the session's options, while the subcommand above was
    // given --printer.
    options.printer_path = screens.path;
    options.arguments = {"--no-title"};
    PtySession session(kProgram, options);
    ASSERT_TRUE(session.WaitForText("press any key"));
    // The blank leaves the notice, c picks the chart of guide numbers, and each of the three
    // entries ends with a carriage return. The description is typed as UTF-8, the same bytes the
    // subcommand was given.
    session.Type(" cBlitzger\xc3\xa4t\r80\r100\r");
    ASSERT_TRUE(session.WaitForText("(P)rint above results"));
    session.Type("p");
    // The file fills while the program runs, so reading it too early would compare half a
    // printout. 320 is 80 * sqrt(1600 / 100), the guide number that ends the chart. The result of
    // the wait is not checked, as the comparison below fails if the end never came.
    session.WaitUntil([&] { return screens.Contents().ends_with("320 \r\n"); });
    EXPECT_EQ(screens.Contents(), command_line.Contents());
  }
  unsetenv("LUMIVANT_PRINTER_CHARSET");
  // Standard output is in the locale's character set, whatever the printer's.
  const CapturedRun text =
      RunWithoutTerminal(kProgram, {"chart", "Blitzger\xc3\xa4t", "80", "100"});
  // The pair 0xC3 0xA4 comes back as it was given, where the default printer set would have made
  // it 0x84.
  EXPECT_TRUE(text.standard_output.starts_with("\n\nBlitzger\xc3\xa4t flash  "));
  // A name the program does not know is refused, and nothing is printed.
  setenv("LUMIVANT_PRINTER_CHARSET", "latin1", 1);
  SpoolFile refused;
  const CapturedRun unknown =
      RunWithoutTerminal(kProgram, {"chart", "main", "80", "100", "--printer", refused.path});
  // Status 2, as for a mistake on the command line, though the bad value came from the
  // environment.
  EXPECT_EQ(WEXITSTATUS(unknown.wait_status), 2);
  EXPECT_EQ(unknown.standard_error,
            "lumivant: LUMIVANT_PRINTER_CHARSET \"latin1\": not cp437 or utf-8\n");
  EXPECT_EQ(refused.Contents(), "");
  // The screens refuse it before they start; the subcommands where they print.
  const CapturedRun screens = RunWithoutTerminal(kProgram, {"--no-title"});
  // There is no terminal here, so the refusal has to come before the program needs one.
  EXPECT_EQ(WEXITSTATUS(screens.wait_status), 2);
  EXPECT_EQ(screens.standard_error, unknown.standard_error);
  // The unknown name is still set. Without --printer it is not looked at, so the chart succeeds.
  EXPECT_EQ(WEXITSTATUS(RunWithoutTerminal(kProgram, {"chart", "main", "80", "100"}).wait_status),
            0);
  unsetenv("LUMIVANT_PRINTER_CHARSET");
}

// In a Latin-1 locale the byte \xe9 is an é: read as one, written back as one on standard
// output, printed in the printer's character set. The locale is made for the test with
// localedef, in a folder of its own (LOCPATH).
TEST(CommandLineTest, ArgumentsInALocaleOfAnotherCharacterSet) {
  // Holds the locale for the runs below and must outlive them, as each child loads it from there.
  TemporaryDirectory locales;
  const std::string made =
      "localedef -i en_US -f ISO-8859-1 " + locales.path + "/en_US.ISO-8859-1 >/dev/null 2>&1";
  // Without the locale the children would start in some other one, and the checks below would say
  // nothing about Latin-1.
  ASSERT_EQ(std::system(made.c_str()), 0) << made;
  setenv("LOCPATH", locales.path.c_str(), 1);
  // LC_ALL outranks LANG and the single LC_ variables, so the locale the tests are started in has
  // no say.
  setenv("LC_ALL", "en_US.ISO-8859-1", 1);
  const CapturedRun json =
      RunWithoutTerminal(kProgram, {"chart", "caf\xe9", "80", "100", "--format", "json"});
  const CapturedRun csv =
      RunWithoutTerminal(kProgram, {"chart", "caf\xe9", "80", "100", "--format", "csv"});
  const CapturedRun text = RunWithoutTerminal(kProgram, {"chart", "caf\xe9", "80", "100"});
  // In Latin-1, 0x80 to 0x9F are control characters, so 0x9B is refused although code page 437 has
  // a printable sign at that byte.
  const CapturedRun control = RunWithoutTerminal(kProgram, {"chart", "caf\x9b", "80", "100"});
  SpoolFile printer;
  const CapturedRun printed =
      RunWithoutTerminal(kProgram, {"chart", "caf\xe9", "80", "100", "--printer", printer.path});
  // Cleared once the last child has run; the checks that follow need only what was captured.
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  EXPECT_EQ(WEXITSTATUS(json.wait_status), 0) << json.standard_error;
  // JSON in ASCII, which every set writes alike.
  EXPECT_NE(json.standard_output.find("\"description\": \"caf\\u00e9\""), std::string::npos)
      << json.standard_output;
  // The é stays the one byte 0xE9 in CSV, unlike the escape in JSON. The guide number is 80 *
  // sqrt(6 / 100) = 19.59592.
  EXPECT_NE(csv.standard_output.find("\r\n6,19.59592,caf\xe9,64\r\n"), std::string::npos);
  EXPECT_TRUE(text.standard_output.starts_with("\n\ncaf\xe9 flash ")) << text.standard_output;
  EXPECT_EQ(WEXITSTATUS(control.wait_status), 2);
  // The offending byte is spelled out as \x9b, so no raw control character reaches the terminal
  // with the message.
  EXPECT_EQ(control.standard_error,
            "lumivant chart: DESCRIPTION \"caf\\x9b\": a control character (\\x9b)\n");
  EXPECT_EQ(WEXITSTATUS(printed.wait_status), 0);
  // 0x82 is é in code page 437. The byte given was 0xE9, so the text was converted on its way to
  // the printer and not passed through.
  EXPECT_TRUE(printer.Contents().starts_with("\r\n\r\ncaf\x82 flash "));
}

// In a Latin-1 locale every byte from 0xA0 to 0xFF is a character: a description of it is
// either taken and written back as that byte, or refused for the printer's character set (code
// page 437 lacks it), never as a byte that is no character.
TEST(CommandLineTest, EveryUpperLatin1ByteIsACharacter) {
  TemporaryDirectory locales;
  const std::string made =
      "localedef -i en_US -f ISO-8859-1 " + locales.path + "/en_US.ISO-8859-1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(made.c_str()), 0) << made;
  setenv("LOCPATH", locales.path.c_str(), 1);
  setenv("LC_ALL", "en_US.ISO-8859-1", 1);
  std::vector<int> taken;
  // 96 bytes in all. Those from 0x80 to 0x9F are left out, being control characters in this set.
  for (int byte = 0xA0; byte <= 0xFF; ++byte) {
    // Where char is signed these values do not fit as positive numbers; the cast keeps the byte
    // itself.
    const std::string description(1, static_cast<char>(byte));
    SCOPED_TRACE("byte " + std::to_string(byte));
    // No --printer is given, yet a description can be refused for the printer's set: it is held
    // against code page 437 even when the chart goes to standard output.
    const CapturedRun run = RunWithoutTerminal(kProgram, {"chart", description, "80", "100"});
    if (WEXITSTATUS(run.wait_status) == 0) {
      taken.push_back(byte);
      EXPECT_TRUE(run.standard_output.starts_with("\n\n" + description + " flash "))
          << run.standard_output.substr(0, 20);
    } else {
      // The character appears twice, as the argument and as the culprit, and both times as the raw
      // byte, because it is printable in this locale.
      EXPECT_EQ(run.standard_error, "lumivant chart: DESCRIPTION \"" + description + "\": \"" +
                                        description +
                                        "\" is not in the printer's character set (code page "
                                        "437)\n");
    }
  }
  unsetenv("LC_ALL");
  unsetenv("LOCPATH");
  // The 53 that code page 437 has (its no-break space, signs and letters), y with diaeresis
  // the last.
  EXPECT_EQ(taken.size(), 53u);
  // Bytes are tried in rising order, so the last one taken is also the highest.
  EXPECT_EQ(taken.back(), 0xFF);
}

TEST(CommandLineTest, HelpInThreeFormsIsOneText) {
  const CapturedRun help = RunWithoutTerminal(kProgram, {"help", "dof"});
  EXPECT_EQ(WEXITSTATUS(help.wait_status), 0);
  EXPECT_TRUE(help.standard_output.starts_with(kDofUsage)) << help.standard_output;
  // The type is written out for the first element alone; the braced ones after it take theirs from
  // it. In the last form -h wins although most of dof's arguments are missing.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help", "dof"}, {"dof", "--help"}, {"dof", "-h", "50"}}) {
    SCOPED_TRACE(words.front() + " " + words[1]);
    const CapturedRun run = RunWithoutTerminal(kProgram, words);
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
    // Whole texts are compared, so the start checked above holds for each form too.
    EXPECT_EQ(run.standard_output, help.standard_output);
    EXPECT_EQ(run.standard_error, "");
  }
  // --version stands anywhere as well.
  const std::string version = RunWithoutTerminal(kProgram, {"--version"}).standard_output;
  EXPECT_TRUE(version.starts_with("LUMIVANT 1.0 (build ")) << version;
  // dof lacks its four numbers here, and --version is still answered instead of a refusal.
  EXPECT_EQ(RunWithoutTerminal(kProgram, {"dof", "--version"}).standard_output, version);
}

// Output that cannot be written is a failure with the system's reason, never a silent success.
TEST(CommandLineTest, StandardOutputThatCannotBeWrittenExitsOne) {
  // Covers the program's own texts as well as results in text and JSON, since each has to notice
  // the failed write.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"},
        {"--version"},
        {"help", "dof"},
        {"help"},
        {"dof", "50", "1.8", "22", "120"},
        {"chart", "main", "80", "100", "--format", "json"}}) {
    SCOPED_TRACE(words.front());
    // The third argument is where standard output goes. Every write to /dev/full fails with "No
    // space left on device", and a short text held in a buffer may meet that error only when it is
    // flushed.
    const CapturedRun run = RunWithoutTerminal(kProgram, words, "/dev/full");
    ASSERT_TRUE(WIFEXITED(run.wait_status));
    // Status 1 marks a run that failed at its work; 2 is kept for mistakes in the command line.
    EXPECT_EQ(WEXITSTATUS(run.wait_status), 1);
    // The message starts with the program's name alone, even when a subcommand was writing.
    EXPECT_EQ(run.standard_error, "lumivant: standard output: No space left on device\n");
  }
}

TEST(CommandLineTest, PrinterOptionOverridesTheEnvironment) {
  SpoolFile option_printer;
  SessionOptions options;
  // Cannot be opened, as its directory does not exist, so a printout sent there would be abandoned
  // and the test would notice.
  options.printer_path = "/tmp/lumivant-no-such-directory/never.prn";  // LUMIVANT_PRINTER
  options.arguments = {"--no-title", "--printer", option_printer.path};
  PtySession session(kProgram, options);
  ASSERT_TRUE(session.WaitForText("press any key"));
  // The blank leaves the notice and r picks the required f/stop; 50 mm with limits of 60 and 120
  // inches are the values of the CSV cases above.
  session.Type(" r50\r60\r120\r");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.Type("p");
  // 14.09837 is the aperture the CSV cases give for the same entries, and it ends the printout.
  // Waiting for it keeps the check of the start from reading an unfinished file.
  session.WaitUntil([&] { return option_printer.Contents().ends_with("14.09837 \r\n"); });
  EXPECT_TRUE(option_printer.Contents().starts_with(
      "\r\nFor a desired near depth of field limit of 60 inches\r\n"));
  // The printout did not abandon: the results are shown again.
  ASSERT_TRUE(session.WaitForText("(S)tart procedure over again"));
}

}  // namespace
}  // namespace lumivant::e2e
