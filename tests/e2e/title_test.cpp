// The title picture end to end: build/lumivant in a pseudo-terminal read back by libvterm. The
// emulator answers the device attributes without sixel and has no kitty protocol, so the
// picture comes in coloured character cells with its texts as characters.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

using std::chrono::milliseconds;
using Rows = std::vector<std::string>;

const std::string kProgram = LUMIVANT_BINARY;
const std::string kTitleKeyText = "**press any key**";

// The characters of a row as the emulator has them, counted as cells.
int CellCount(const std::string& row) {
  int cells = 0;
  for (const char c : row) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return cells;
}

// `count` cells of a row from cell `first` (counted from 0).
std::string Cells(const std::string& row, int first, int count) {
  std::string cells;
  int cell = -1;
  for (const char c : row) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++cell;
    if (cell >= first + count) break;
    if (cell >= first) cells += c;
  }
  return cells;
}

// The parameters of every select-graphic-rendition sequence that sets a colour.
std::vector<std::string> ColourSequences(const std::string& output) {
  std::vector<std::string> found;
  for (std::size_t start = output.find("\033["); start != std::string::npos;
       start = output.find("\033[", start + 2)) {
    const std::size_t end = output.find_first_not_of("0123456789;:", start + 2);
    if (end == std::string::npos || output[end] != 'm') continue;
    const std::string parameters = output.substr(start + 2, end - start - 2);
    std::size_t i = 0;
    while (i < parameters.size()) {
      const std::size_t next = std::min(parameters.find_first_of(";:", i), parameters.size());
      const int number = next > i ? std::stoi(parameters.substr(i, next - i)) : 0;
      if ((number >= 30 && number <= 49) || (number >= 90 && number <= 107)) {
        found.push_back(parameters);
        break;
      }
      i = next + 1;
    }
  }
  return found;
}

// The notice screen as a run without the title shows it first.
Rows NoticeRows() {
  PtySession session(kProgram, WithoutTitle());
  if (!session.WaitForText("press any key")) return {};
  return session.Rows();
}

TEST(TitleTest, PictureInCellsWithItsTextsThenAKeyLeadsToTheNoticeAndQRestores) {
  const Rows notice = NoticeRows();
  ASSERT_FALSE(notice.empty());
  PtySession session(kProgram);
  ASSERT_TRUE(session.WaitForText(kTitleKeyText));
  // It stays: nothing of the terminal's answers to the program's questions was taken as a key.
  session.WaitUntilStill(milliseconds(300));
  const Rows rows = session.Rows();
  ASSERT_EQ(rows.size(), 25u);
  // Each text stands in the middle of the terminal cells that its 8 x 8 cells cover: column c
  // of the 40 covers columns 2c - 1 and 2c of the 80.
  EXPECT_EQ(Cells(rows[9], 16, 16), "    LUMIVANT    ");
  EXPECT_EQ(Cells(rows[11], 26, 34), "        (c) 2026 LUMIVANT         ");
  EXPECT_EQ(Cells(rows[12], 24, 34), "        by its developers         ");
  EXPECT_EQ(Cells(rows[16], 24, 34), "        " + kTitleKeyText + "         ");
  // The tiled background fills the picture's first and last rows from edge to edge.
  EXPECT_EQ(CellCount(rows[0]), 80);
  EXPECT_EQ(CellCount(rows[24]), 80);
  EXPECT_NE(rows[0].find("\u2592"), std::string::npos);  // the shade of the tiled background
  EXPECT_FALSE(session.Cursor().visible);
  EXPECT_NE(session.output().find("\033[c"), std::string::npos);  // the terminal was asked
  EXPECT_FALSE(ColourSequences(session.output()).empty());

  session.PressKey(VTERM_KEY_LEFT);  // any key, an arrow as well
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
  session.WaitUntilStill(milliseconds(100));
  // The notice in 80 columns, with nothing of the picture left around it.
  EXPECT_EQ(session.Rows(), notice);

  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.Type("q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_FALSE(session.alt_screen());
  EXPECT_EQ(session.Rows(), Rows(25, ""));
  EXPECT_TRUE(session.Cursor().visible);
  EXPECT_EQ(session.Cursor().row, 0);
  EXPECT_EQ(session.Cursor().column, 0);
  const termios modes = session.Modes();
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
}

struct WithoutPictureCase {
  const char* what;
  SessionOptions options;
  bool asked;  // whether the terminal is asked what pictures it can show
};

// The option, a terminal without colours, or NO_COLOR on a terminal that shows no pixels:
// "Illegal function call" abandons the title, and the program opens with the notice screen,
// without a colour sequence; only NO_COLOR asks the terminal, for pixels it might show.
TEST(TitleTest, OptionOrATerminalWithoutColoursOpensAtTheNotice) {
  const Rows notice = NoticeRows();
  ASSERT_FALSE(notice.empty());
  SessionOptions no_colours;
  no_colours.environment = {"TERM=vt100"};
  SessionOptions no_color;
  no_color.environment = {"NO_COLOR=1"};
  const WithoutPictureCase cases[] = {
      {"--no-title", WithoutTitle(), false},
      {"TERM=vt100", no_colours, false},
      {"NO_COLOR=1", no_color, true},
  };
  for (const WithoutPictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(kProgram, c.options);
    ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
    session.WaitUntilStill(milliseconds(100));
    EXPECT_EQ(session.Rows(), notice);
    EXPECT_EQ(session.output().find(kTitleKeyText), std::string::npos);
    EXPECT_EQ(session.output().find("\033[c") != std::string::npos, c.asked);
    session.Type(" ");
    ASSERT_TRUE(session.WaitForText("Select:"));
    EXPECT_EQ(ColourSequences(session.output()), std::vector<std::string>{});
  }
}

// One locale rule: the C locale is taken as UTF-8 for the title's cells as for everything else.
TEST(TitleTest, CLocaleDrawsTheCellsAsUtf8Does) {
  PtySession utf8(kProgram);
  ASSERT_TRUE(utf8.WaitForText(kTitleKeyText));
  utf8.WaitUntilStill(milliseconds(100));
  SessionOptions c_locale;
  c_locale.environment = {"LC_ALL=C"};
  PtySession plain(kProgram, c_locale);
  ASSERT_TRUE(plain.WaitForText(kTitleKeyText));
  plain.WaitUntilStill(milliseconds(100));
  EXPECT_EQ(plain.Rows(), utf8.Rows());
}

TEST(TitleTest, KeyTypedAheadSkipsThePictureUnsent) {
  const Rows notice = NoticeRows();
  ASSERT_FALSE(notice.empty());
  PtySession session(kProgram);
  session.Type("x");  // before the program has even started
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
  session.WaitUntilStill(milliseconds(100));
  EXPECT_EQ(session.Rows(), notice);
  EXPECT_EQ(session.output().find(kTitleKeyText), std::string::npos);
  EXPECT_EQ(session.output().find("\u2592"), std::string::npos);
  // Nor was the terminal asked what pictures it can show, nor the picture module loaded.
  EXPECT_EQ(session.output().find("\033[c"), std::string::npos);
}

TEST(TitleTest, TitlePngIsWrittenWithoutATerminal) {
  char directory[] = "/tmp/lumivant-e2e-png-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  const std::string path = std::string(directory) + "/title.png";
  const CapturedRun run = RunWithoutTerminal(kProgram, {"--title-png", path});
  EXPECT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 0);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error, "");
  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(signature), 8), "\x89PNG\r\n\x1a\n");
  std::remove(path.c_str());
  rmdir(directory);
}

}  // namespace
}  // namespace lumivant::e2e
