/*
 * Checks how command-line words become program options, and what the help and version texts must
 * contain. Each table row goes through ReadCommandLine and then ReadProgramOptions, and the result
 * is compared either as an error text or field by field. The rows cover both spellings of a value,
 * "--printer X" and "--printer=X", repeated options, missing or unwanted values, and words holding
 * control characters. The tests share no state, so rows can be added or reordered freely.
 */
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumivant {
namespace {

struct OptionsCase {
  // The program's own name is not among them: the first word is already read as an option, and
  // "menu" in that place is an error.
  std::vector<std::string> arguments;
  ProgramOptions expected;
  std::string error;  // its first line; the usage line follows it
};

// Starts from the default options and lets `change` alter them by reference, so a row names just
// the fields that differ from the defaults.
ProgramOptions With(auto change) {
  ProgramOptions options;
  change(options);
  return options;
}

TEST(ProgramOptionsTest, CommandLinesAndTheirMeaning) {
  // The literals with \x9b are split before "2J" because a hex escape takes in every hex digit
  // that follows, and the 2 would become part of it.
  const OptionsCase cases[] = {
      {{}, {}, ""},
      {{"--no-title"}, With([](auto& o) { o.title = false; }), ""},
      {{"--title-png", "title.png"}, With([](auto& o) { o.title_png = "title.png"; }), ""},
      {{"--title-png=out/t.png", "--no-title"},
       With([](auto& o) {
         o.title_png = "out/t.png";
         o.title = false;
       }),
       ""},
      {{"--no-title", "--no-title"}, With([](auto& o) { o.title = false; }), ""},
      {{"--printer", "cups:Office"}, With([](auto& o) { o.printer = "cups:Office"; }), ""},
      {{"--printer=/tmp/p.prn"}, With([](auto& o) { o.printer = "/tmp/p.prn"; }), ""},
      {{"--help"}, With([](auto& o) { o.help = true; }), ""},
      {{"-h"}, With([](auto& o) { o.help = true; }), ""},
      {{"--version"}, With([](auto& o) { o.version = true; }), ""},
      {{"--title-png"}, {}, "lumivant: option \"--title-png\" needs a value"},
      {{"--title-png", ""}, {}, "lumivant: option \"--title-png\" needs a value"},
      {{"--title-png="}, {}, "lumivant: option \"--title-png\" needs a value"},
      {{"--title-png", "--no-title"}, {}, "lumivant: option \"--title-png\" needs a value"},
      {{"--printer"}, {}, "lumivant: option \"--printer\" needs a value"},
      {{"--printer", "--no-title"}, {}, "lumivant: option \"--printer\" needs a value"},
      {{"--no-title", "-x"}, {}, "lumivant: unknown option \"-x\""},
      {{"--title-pngs"}, {}, "lumivant: unknown option \"--title-pngs\""},
      {{"--title"}, {}, "lumivant: unknown option \"--title\""},
      {{"--no-title=yes"}, {}, "lumivant: option \"--no-title\" takes no value"},
      {{"--feet"}, {}, "lumivant: unknown option \"--feet\""},
      {{"menu"}, {}, "lumivant: unexpected argument \"menu\""},
      // A control in the word (DEL, C1 as a character or as a byte) is written as its value.
      {{"a\x7f"}, {}, "lumivant: unexpected argument \"a\\x7f\""},
      {{"\xc2\x9b"
        "2J"},
       {},
       "lumivant: unexpected argument \"\\x9b2J\""},
      {{"\x9b"
        "2J"},
       {},
       "lumivant: unexpected argument \"\\x9b2J\""},
  };
  for (const OptionsCase& c : cases) {
    std::string line;
    for (const std::string& argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const ParsedOptions parsed = ReadProgramOptions(ReadCommandLine(c.arguments));
    // A row with an error text checks the message alone; its `expected` is not looked at. In
    // "--no-title -x" the good first option therefore makes no difference to the outcome.
    if (!c.error.empty()) {
      EXPECT_EQ(parsed.error, c.error + "\n" + std::string(kUsage));
      continue;
    }
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.title, c.expected.title);
    EXPECT_EQ(parsed.options.title_png, c.expected.title_png);
    EXPECT_EQ(parsed.options.printer, c.expected.printer);
    EXPECT_EQ(parsed.options.help, c.expected.help);
    EXPECT_EQ(parsed.options.version, c.expected.version);
  }
}

TEST(ProgramOptionsTest, HelpNamesTheOptionsThePrinterAndTheKeys) {
  const std::string help = HelpText();
  EXPECT_TRUE(help.starts_with(std::string(kUsage)));
  // Fragments rather than the whole text, so the help can be reworded as long as these stay in it;
  // a failure prints the one that is gone.
  for (const char* part :
       {"--printer PATH", "--no-title", "--title-png FILE", "--version", "LUMIVANT_PRINTER",
        "cups:QUEUE", "never under /dev", "Insert", "Ctrl+C"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // What follows the opening is left unchecked.
  EXPECT_TRUE(VersionText().starts_with("LUMIVANT 1.0 (build "));
}

}  // namespace
}  // namespace lumivant
