/*
 * Runs the program's shell on scripted keys and an in-memory printer: the notice screen, the main
 * menu, quitting, and what happens when a feature or the printer fails. Tests of whole sessions
 * type their keys first and then call Run, which ends when the program quits or asks for a key the
 * script lacks; the screen, cursor and printer bytes are examined afterwards. Tests of printer
 * faults skip the session, install the error handler themselves and print one statement directly.
 * Expected screens are full 25-row pictures, indexed from 0 while the cursor's rows and columns
 * count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "shell/main_menu.h"
#include "shell/opening_screens.h"
#include "shell/printer_error_handler.h"
#include "shell/session.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::ScriptedTerminal;
using testing::ScriptExhausted;
using testing::TrimmedRows;

// A whole program run on a scripted keyboard and an in-memory printer.
struct ProgramRun {
  ScriptedTerminal terminal;
  MemoryPrinterPort printer;
  // Declared last because it is built from the two members above, and members are initialised in
  // the order of their declaration.
  Context context{terminal, printer};

  // Runs the program until it quits (true) or the script runs out while it waits (false).
  bool Run() {
    // Each call starts a new session at the notice screen, but on the same terminal, printer and
    // context. A second Run therefore needs the notice screen's key typed again. Exceptions other
    // than ScriptExhausted pass through and fail the test.
    try {
      RunSession(context);
      return true;
    } catch (const ScriptExhausted&) {
      return false;
    }
  }
  std::vector<std::string> Shown() { return TrimmedRows(terminal.last_shown()); }
};

// The using-declaration is needed because ::testing::Test has a private member named Run as well:
// without it, a plain Run() in a test would be ambiguous between the two bases.
struct ProgramFixture : ::testing::Test, ProgramRun {
  using ProgramRun::Run;
};

// The pictures keep their empty rows together.
// clang-format off
// Without an address (the default), the address block's three lines say where reports go.
const std::vector<std::string> kNoticePicture = {
    "",
    "                        LUMIVANT Ver. 1.0",
    "",
    "                                 (c) 2026 LUMIVANT",
    "                                by its developers",
    "",
    "     This program may be copied and shared freely, provided that no fee is",
    "charged beyond the cost of the medium, that this notice stays with it, and that",
    "the program is passed on unchanged. It comes with no warranty of any kind.",
    "Photographers rely on its numbers: check any result that matters before you",
    "stake a shoot on it. Reports of faults and ideas for new features are welcome;",
    "the lines below say where. Thank you for using LUMIVANT, and good light to you.",
    "",
    "                                Report problems to",
    "                                 the source of this copy,",
    "                         giving the version shown above.",
    "",
    "                                 press any key",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

// A build configured with an address gives it, with its name, in three lines.
std::vector<std::string> NoticePictureWithAddress(const std::string& name,
                                                  const std::string& address) {
  std::vector<std::string> picture = kNoticePicture;
  // Index 13 is screen row 14. The 32 blanks put the name in column 33, and the 33 blanks below
  // put the address in column 34, the same columns as the lines they replace.
  picture[13] = std::string(32, ' ') + name;
  picture[14] = std::string(33, ' ') + address;
  picture[15] = "                         Please give the version shown above.";
  return picture;
}

std::vector<std::string> ThisBuildsNoticePicture() {
  // The address is fixed when the program is built, so tests that run the whole program must take
  // the picture that belongs to this build's setting.
  const std::string address = LUMIVANT_CONTACT_ADDRESS;
  return address.empty() ? kNoticePicture
                         : NoticePictureWithAddress(LUMIVANT_CONTACT_NAME, address);
}

// "Main Menu" stands in row 10, column 29. "Select:" fills columns 29 to 35 of row 18; with one
// blank after it the cursor waits in column 37.
const std::vector<std::string> kMenuPicture = {
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "                            Main Menu",
    "",
    "                            (D)epth of field charting",
    "                            (R)equired f/stop & focus point",
    "                            (G)uide # calculations",
    "                            (C)hart of flash guide numbers",
    "                            (Q)uit",
    "",
    "                            Select:",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
// clang-format on

TEST_F(ProgramFixture, NoticeScreenThenMenuAtTheirRowsAndColumns) {
  // With nothing typed, the run stops at the first key the program asks for, which is the notice
  // screen's.
  EXPECT_FALSE(Run());
  EXPECT_EQ(Shown(), ThisBuildsNoticePicture());
  EXPECT_EQ(terminal.last_shown().row(), 19);
  EXPECT_EQ(terminal.last_shown().column(), 1);

  terminal.Type(" ");
  // The session begins again from the notice screen; the blank just typed answers it, and the run
  // now stops at the menu.
  EXPECT_FALSE(Run());
  EXPECT_EQ(Shown(), kMenuPicture);
  EXPECT_EQ(terminal.last_shown().row(), 18);
  EXPECT_EQ(terminal.last_shown().column(), 37);
  EXPECT_EQ(terminal.cursor_shapes().back(), CursorShape::Hidden);
}

// Draws the notice without a session, so both forms of the address block are tested whatever
// address this build was given. The name is passed in both cases, but with an empty address it
// must not appear.
TEST(NoticeTextTest, AddressBlockIsTheConfiguredAddressOrWhereReportsGoWithoutOne) {
  const struct {
    const char* address;
    std::vector<std::string> picture;
  } cases[] = {
      {"", kNoticePicture},
      {"reports@example.org",
       NoticePictureWithAddress("The LUMIVANT developers", "reports@example.org")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    Screen screen;
    // The output object needs a printer stream behind it, though drawing the notice prints
    // nothing.
    MemoryPrinterPort unused_port;
    PrinterStream printer(unused_port);
    Output out(screen, printer);
    DrawNoticeScreen(out, NoticeLines("The LUMIVANT developers", c.address));
    EXPECT_EQ(TrimmedRows(screen), c.picture);
    // The cursor finishes below "press any key".
    EXPECT_EQ(screen.row(), 19);
    EXPECT_EQ(screen.column(), 1);
  }
}

TEST(NoticeTextTest, LinesFitTheirScreens) {
  for (const NoticeLine& line : kNoticeLines) {
    SCOPED_TRACE(std::string(line.text));
    // Columns count from 1, so column - 1 is the number of cells before the text. A text of 17
    // characters from column 25 gives 24 + 17 = 41, its last column; a line from column 1 may have
    // 80.
    EXPECT_LE(line.column - 1 + static_cast<int>(line.text.size()), 80);
  }
  for (const NoticeLine& line : NoticeLines("The LUMIVANT developers", "")) {
    SCOPED_TRACE(std::string(line.text));
    EXPECT_LE(line.column - 1 + static_cast<int>(line.text.size()), 80);
  }
  // The title picture has 40 columns: the rights line from column 14, the author line from 13.
  EXPECT_LE(13 + static_cast<int>(kRightsLine.size()), 40);
  EXPECT_LE(12 + static_cast<int>(kAuthorLine.size()), 40);
}

TEST_F(ProgramFixture, KeysOutsideTheMenuChangeNothing) {
  terminal.Type(" ");  // the notice screen
  // The last key carries the letter d as an Alt combination, an extended key, and must not be
  // taken for the menu's D.
  for (Key key : {Key::Character(kEnter), Key::Character(kEscape), Key::Character('7'),
                  Key::Character('x'), Key::Character(4), Key::Extended(ExtendedKey::Up),
                  Key::Extended(ExtendedKey::F1), Key::Extended(ExtendedKey::AltLetter, 'd')}) {
    terminal.Press(key);
  }
  EXPECT_FALSE(Run());
  EXPECT_EQ(Shown(), kMenuPicture);
  // The column is still the one after "Select:", so none of the ignored keys was echoed.
  EXPECT_EQ(terminal.last_shown().column(), 37);
}

TEST(ProgramTest, LowerCaseLettersActAsTheirCapitals) {
  struct KeyCase {
    const char* typed;  // after the notice screen's key
    char chosen;
    // Compared with row 10 of the screen, index 9. For C that row belongs to an introductory text,
    // not to a prompt.
    std::string first_row_10;  // the feature's first prompt
  };
  const KeyCase cases[] = {
      {"d", 'D', "               Enter Focal Length of Lens in Milimeters:"},
      {"r", 'R', "         Enter focal length of lens in millimeters:"},
      {"g", 'G', "         Enter a verbal description of your flash:"},
      {"c", 'C', "              and allow you to use your printer to output the complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new program for each letter, since typed keys and chosen_key would otherwise carry over
    // from the case before.
    ProgramRun program;
    program.terminal.Type(std::string(" ") + c.typed);
    EXPECT_FALSE(program.Run());
    EXPECT_EQ(program.context.chosen_key, c.chosen);
    EXPECT_EQ(program.Shown()[9], c.first_row_10);
  }
  // Q stands apart from the table because it ends the session: Run gives true here, and there is
  // no feature screen to compare.
  ProgramRun program;
  program.terminal.Type(" q");
  EXPECT_TRUE(program.Run());
  EXPECT_EQ(program.context.chosen_key, 'Q');
  EXPECT_EQ(program.terminal.keys_left(), 0u);
}

TEST_F(ProgramFixture, QuitLeavesAnEmptyScreenWithTheCursorHome) {
  terminal.Type(" Q");
  EXPECT_TRUE(Run());
  EXPECT_EQ(TrimmedRows(context.screen), std::vector<std::string>(25, ""));
  EXPECT_EQ(context.screen.row(), 1);
  EXPECT_EQ(context.screen.column(), 1);
}

// A printer statement of one text and a number, 10 bytes: "ABCDEFGH" is 8, " 5 " is 3 with
// its trailing blank, so 11 bytes and no line end.
const Statement kPrinted = {{"ABCDEFGH", SameLine}, {5.0f, SameLine}};

// Puts the handler on a context that runs no session. "before" fills columns 1 to 6 of row 5, so a
// message that begins in column 7 shows that the handler writes on from the cursor instead of
// clearing the screen.
struct PrinterFaultFixture : ProgramFixture {
  PrinterFaultFixture() {
    InstallPrinterErrorHandler(context);
    context.out.PlaceCursor(5, 1);
    context.out.Write({{"before", SameLine}});
  }
};

TEST_F(PrinterFaultFixture, OutOfPaperShowsTheMessageRewindsFilmSpeedsAndSendsAgain) {
  // Two reads, so that ending at position 1 means a return to the start; stepping back by a single
  // film speed would not get there.
  context.film_speed_cursor.Read();
  context.film_speed_cursor.Read();
  // Four bytes get through and the fifth fails. After the key, the whole statement is sent again,
  // not just its rest, so the paper shows "ABCD" followed by all 11 characters.
  printer.FailAt(4, kOutOfPaper);
  terminal.Type("x");

  context.out.Print(kPrinted);

  EXPECT_EQ(printer.text(), "ABCDABCDEFGH 5 ");
  // The column counter kept the four characters that got through.
  EXPECT_EQ(context.printer.column(), 15);
  EXPECT_EQ(context.film_speed_cursor.position(), 1);
  EXPECT_EQ(terminal.keys_left(), 0u);
  // "before" ends at column 6; the 39 characters fit on the row, then a line end.
  EXPECT_EQ(TrimmedRows(context.screen, 5, 6),
            (std::vector<std::string>{"beforePrinter error-correct and press any key", ""}));
  EXPECT_EQ(terminal.cursor_shapes(), std::vector<CursorShape>{CursorShape::Hidden});
}

TEST_F(PrinterFaultFixture, DeviceFaultKeepsTheFilmSpeedAndRepeatsOnEachFailure) {
  context.film_speed_cursor.Read();
  // The first byte fails on two attempts, each answered by one of the two keys; the third attempt
  // goes through. Nothing was accepted before that, so the text appears once.
  printer.FailAt(0, kDeviceFault, 2);
  terminal.Type("ab");

  context.out.Print(kPrinted);

  EXPECT_EQ(printer.text(), "ABCDEFGH 5 ");
  // One read moved the position to 2, and it stays there: a device fault does not rewind the film
  // speeds as running out of paper does.
  EXPECT_EQ(context.film_speed_cursor.position(), 2);
  EXPECT_EQ(TrimmedRows(context.screen, 5, 7),
            (std::vector<std::string>{"beforePrinter error-correct and press any key",
                                      "Printer error-correct and press any key", ""}));
}

TEST_F(PrinterFaultFixture, MessageThatDoesNotFitStartsOnANewLine) {
  // From column 47 the 39 characters of the message would end in column 85, beyond the 80 of the
  // row, so the message moves whole to row 6.
  context.out.Write({{std::string(40, '='), SameLine}});  // to column 47
  printer.FailAt(0, kOutOfPaper);
  terminal.Type("k");
  context.out.Print(kPrinted);
  EXPECT_EQ(TrimmedRows(context.screen, 6, 6),
            std::vector<std::string>{"Printer error-correct and press any key"});
}

TEST_F(PrinterFaultFixture, CtrlCAtTheMessageEndsTheProgramAsAtAPrompt) {
  struct Case {
    const char* what;
    Key key;
  };
  const Case cases[] = {{"ctrl+c", Key::Character(kCtrlC)},
                        {"ctrl+break", Key::Extended(ExtendedKey::CtrlBreak)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A run of its own for each key: its screen starts empty, without the fixture's "before", so
    // the message stands in row 1.
    ProgramRun run;
    InstallPrinterErrorHandler(run.context);
    run.printer.FailAt(0, kOutOfPaper, 1000);  // a printer that never recovers
    run.terminal.Press(c.key);
    run.terminal.Type("x");  // typed ahead of the pause: thrown away
    // This blank becomes available after the discard, and answers "Hit any key to return to
    // system".
    run.terminal.TypeAfterDiscard(" ");
    try {
      run.context.out.Print(kPrinted);
      ADD_FAILURE() << "the program did not end";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, 0);
    }
    EXPECT_EQ(TrimmedRows(run.terminal.last_shown(), 1, 4),
              (std::vector<std::string>{"Printer error-correct and press any key", "*Break*",
                                        "Hit any key to return to system", ""}));
    EXPECT_EQ(run.terminal.discards(), 1);
    EXPECT_EQ(run.terminal.pauses().size(), 1u);
    EXPECT_EQ(run.terminal.keys_left(), 0u);
    EXPECT_EQ(run.printer.bytes().size(), 0u);
  }
}

TEST_F(PrinterFaultFixture, OtherPrinterCodesAreNotRetried) {
  for (int code : {kDeviceTimeout, kDeviceIoError, kDeviceUnavailable, kPermissionDenied}) {
    SCOPED_TRACE(code);
    MemoryPrinterPort port;
    // Shares the fixture's terminal but has its own port and screen. The screen must stay empty,
    // which shows that no message was drawn for these codes.
    Context other(terminal, port);
    InstallPrinterErrorHandler(other);
    port.FailAt(2, code);
    try {
      other.out.Print(kPrinted);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_EQ(error.code(), code);
    }
    // The two bytes before the failure are all that was sent; a repeat would have added the
    // statement again after "AB".
    EXPECT_EQ(port.text(), "AB");
    EXPECT_EQ(TrimmedRows(other.screen), std::vector<std::string>(25, ""));
  }
}

// Errors that are not retried abandon the feature to the notice screen, whatever was drawn.
TEST_F(ProgramFixture, ArithmeticErrorAbandonsToTheNoticeScreen) {
  terminal.Type(" d50\r0\r22\r120\r");  // a widest aperture of 0 divides by zero
  EXPECT_FALSE(Run());
  EXPECT_EQ(Shown(), ThisBuildsNoticePicture());
  // The whole path is typed again because Run starts a new session: a blank for the notice, the
  // failing chart, a blank for the notice that follows, then Q at the menu.
  terminal.Type(" d50\r0\r22\r120\r q");  // the menu again after the notice; Q still quits
  EXPECT_TRUE(Run());
}

TEST_F(ProgramFixture, PrinterCodesOtherThanFaultAndPaperAbandonWithoutRetry) {
  for (int code : {kDeviceTimeout, kDeviceIoError, kDeviceUnavailable, kPermissionDenied}) {
    SCOPED_TRACE(code);
    // A new port and terminal for each code, since the byte and printout counts below are totals
    // for a port.
    MemoryPrinterPort port;
    ScriptedTerminal keys;
    Context other(keys, port);
    port.FailAt(30, code);  // inside the head line
    keys.Type(" d50\r1.8\r22\r120\rp");
    // The script ends with P, so running out of keys means that the program has left the feature
    // and waits again, at the notice screen.
    EXPECT_THROW(RunSession(other), ScriptExhausted);
    EXPECT_EQ(TrimmedRows(keys.last_shown()), ThisBuildsNoticePicture());
    // Still the 30 bytes accepted before the failure: nothing was sent a second time.
    EXPECT_EQ(port.bytes().size(), 30u);
    // What reached the printer before the abandon is a printout of its own, named for the chart.
    EXPECT_EQ(port.printouts(), 1);
    EXPECT_EQ(port.title(), "LUMIVANT depth-of-field chart");
  }
}

}  // namespace
}  // namespace lumivant
