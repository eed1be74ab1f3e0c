#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_line_run.h"

namespace lumivant {
namespace {

// A word of the user's that a message quotes can act on the terminal the message is read on:
// DEL and the C1 controls (U+0080 to U+009F: 0x9B is ESC [ in one code) as much as ESC. Each
// is written as \xNN, as a character of the locale or as a byte that is none.
struct ControlWord {
  const char* what;
  std::string word;
  std::string quoted;
};
const ControlWord kControlWords[] = {
    {"DEL", "a\x7f", "\"a\\x7f\""},
    {"C1 as a character",
     "a\xc2\x9b"
     "2J",
     "\"a\\x9b2J\""},
    {"C1 as a byte that is no character",
     "a\x9b"
     "2J",
     "\"a\\x9b2J\""},
};

struct QuotingSite {
  const char* what;
  std::function<Arguments(const std::string&)> arguments;
  std::string before;  // the first line of standard error, up to the quoted word
  std::string after;
};

TEST(QuotedWordsTest, ControlsInAnyQuotedWordAreWrittenAsTheirValue) {
  const QuotingSite sites[] = {
      {"subcommand",
       [](const std::string& w) {
         return Arguments{"help", w};
       },
       "lumivant help: no subcommand ", ""},
      {"argument", [](const std::string& w) { return Arguments{"dof", "50", "8", "8", "120", w}; },
       "lumivant dof: unexpected argument ", ""},
      {"option",
       [](const std::string& w) {
         return Arguments{"dof", "--" + w};
       },
       "lumivant dof: unknown option \"--", ""},
      {"format",
       [](const std::string& w) { return Arguments{"dof", "50", "8", "8", "120", "--format", w}; },
       "lumivant dof: unknown format ", " (text, csv, json or svg)"},
      {"unit",
       [](const std::string& w) { return Arguments{"dof", "50", "8", "8", "120", "--unit", w}; },
       "lumivant dof: unknown unit ",
       " (in, ft, m, cm or mm, or inches, feet, metres ... in words)"},
      {"sensor",
       [](const std::string& w) { return Arguments{"dof", "50", "8", "8", "120", "--sensor", w}; },
       "lumivant dof: unknown sensor ",
       " (full-frame, aps-h, aps-c, aps-c-canon, m43, 1-inch, 44x33, 645, 6x6, 6x7, 4x5, or a frame WxH in millimetres)"},
      {"number",
       [](const std::string& w) {
         return Arguments{"dof", "50", "8", "8", w};
       },
       "lumivant dof: DISTANCE ", ": not a number (Redo from start)"},
      {"number option",
       [](const std::string& w) { return Arguments{"dof", "50", "8", "8", "120", "--coc", w}; },
       "lumivant dof: --coc ", ": not a number (Redo from start)"},
      {"flash unit",
       [](const std::string& w) {
         return Arguments{"flash", "--film-speed", "1", w};
       },
       "lumivant flash: unit ", ": expected DESCRIPTION:GUIDE:ASA"},
  };
  for (const QuotingSite& site : sites) {
    for (const ControlWord& control : kControlWords) {
      SCOPED_TRACE(std::string(site.what) + ", " + control.what);
      const SubcommandResult result = RunLine(site.arguments(control.word));
      EXPECT_EQ(result.status, 2);
      std::string quoted = control.quoted;
      // The option's quotes stand around its dashes too.
      if (site.before.ends_with("\"--")) quoted.erase(0, 1);
      EXPECT_EQ(result.standard_error.substr(0, result.standard_error.find('\n')),
                site.before + quoted + site.after);
    }
  }
}

// The house (U+2302) is code page 437's character for its code 127, which is also DEL: taken
// as a character of a description, it comes back as itself in every output, never as a DEL.
TEST(QuotedWordsTest, TheHouseComesBackAsItself) {
  const std::string house = "\xe2\x8c\x82";
  const SubcommandResult text = RunLine({"chart", "a" + house, "80", "100"});
  ASSERT_EQ(text.status, 0) << text.standard_error;
  EXPECT_TRUE(text.standard_output.starts_with("\n\na" + house + " flash "))
      << text.standard_output;
  const SubcommandResult csv = RunLine({"chart", "a" + house, "80", "100", "--format", "csv"});
  EXPECT_EQ(LinesOf(csv.standard_output).at(1), "6,19.59592,a" + house + ",64");
  const SubcommandResult json = RunLine({"chart", "a" + house, "80", "100", "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(json.standard_output)["description"], "a" + house);
  EXPECT_EQ(json.standard_output.find('\x7f'), std::string::npos);
  const SubcommandResult flash =
      RunLine({"flash", "--film-speed", "100", house + ":80:100", "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(flash.standard_output)["units"][0]["description"], house);
}

}  // namespace
}  // namespace lumivant
