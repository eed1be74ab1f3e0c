#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumivant {
namespace {

struct OptionsCase {
  std::vector<const char*> arguments;
  bool title;
  std::optional<std::string> title_png;
  std::string error;
};

TEST(ProgramOptionsTest, CommandLinesAndTheirMeaning) {
  const OptionsCase cases[] = {
      {{}, true, std::nullopt, ""},
      {{"--no-title"}, false, std::nullopt, ""},
      {{"--title-png", "title.png"}, true, "title.png", ""},
      {{"--title-png=out/t.png", "--no-title"}, false, "out/t.png", ""},
      {{"--no-title", "--no-title"}, false, std::nullopt, ""},
      {{"--title-png"}, true, std::nullopt, "lumivant: option \"--title-png\" needs a file name"},
      {{"--title-png", ""},
       true,
       std::nullopt,
       "lumivant: option \"--title-png\" needs a file name"},
      {{"--title-png="}, true, std::nullopt, "lumivant: option \"--title-png\" needs a file name"},
      {{"--help"}, true, std::nullopt, "lumivant: unknown option \"--help\""},
      {{"--no-title", "-x"}, true, std::nullopt, "lumivant: unknown option \"-x\""},
      {{"--title-pngs"}, true, std::nullopt, "lumivant: unknown option \"--title-pngs\""},
      {{"chart"}, true, std::nullopt, "lumivant: unexpected argument \"chart\""},
  };
  for (const OptionsCase& c : cases) {
    std::string line;
    for (const char* argument : c.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const ParsedOptions parsed = ParseProgramOptions(c.arguments);
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.title, c.title);
    EXPECT_EQ(parsed.options.title_png, c.title_png);
  }
}

}  // namespace
}  // namespace lumivant
