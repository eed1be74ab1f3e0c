#include "console/printer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/error.h"
#include "console/output.h"
#include "console/screen.h"
#include "support/raised_code.h"
#include "support/scripted_terminal.h"

namespace lumivant {
namespace {

using testing::TrimmedRows;
using Rows = std::vector<std::string>;

const std::string kLineEnd = "\r\n";

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

using testing::RaisedCode;

// What the fault handler saw each time it was called.
struct FaultSeen {
  int code;
  std::string bytes;  // everything the printer had received
  int column;

  bool operator==(const FaultSeen&) const = default;
};

void PrintTo(const FaultSeen& fault, std::ostream* out) {
  *out << "{" << fault.code << ", \"" << fault.bytes << "\", " << fault.column << "}";
}

class PrinterTest : public ::testing::Test {
 protected:
  // Records each fault and returns, which sends the statement again.
  void RecordFaults() {
    output_.SetPrinterFaultHandler([this](const Error& error) {
      faults_.push_back({error.code(), port_.text(), printer_.column()});
    });
  }

  Screen screen_;
  MemoryPrinterPort port_;
  PrinterStream printer_{port_};
  Output output_{screen_, printer_};
  std::vector<FaultSeen> faults_;
};

TEST_F(PrinterTest, EightyCharactersThenALineEndLeaveAnEmptyPrinterLine) {
  output_.Print({{std::string(80, '-'), EndLine}});
  EXPECT_EQ(port_.text(), std::string(80, '-') + kLineEnd + kLineEnd);
  EXPECT_EQ(printer_.column(), 0);
}

TEST_F(PrinterTest, SeventyNineCharactersThenALineEndAreOneLine) {
  output_.Print({{std::string(79, '-'), EndLine}});
  EXPECT_EQ(port_.text(), std::string(79, '-') + kLineEnd);
}

TEST_F(PrinterTest, RuleOfEightyOneDashStatementsBreaksAfterTheLastDash) {
  for (int i = 0; i < 80; ++i) output_.Print({{"-", SameLine}});
  output_.Print({{2.8f, EndLine}});
  EXPECT_EQ(port_.text(), std::string(80, '-') + kLineEnd + " 2.8 " + kLineEnd);
}

TEST_F(PrinterTest, ZonesUseThePrinterColumnNotTheScreenCursor) {
  output_.PlaceCursor(5, 70);
  output_.Print({{"", NextZone},
                 {"A", NextZone},
                 {"B", NextZone},
                 {"C", NextZone},
                 {"D", NextZone},
                 {"E", EndLine}});
  EXPECT_EQ(port_.text(), Blanks(14) + "A" + Blanks(13) + "B" + Blanks(13) + "C" + Blanks(13) +
                              "D" + kLineEnd + "E" + kLineEnd);
  // The screen saw none of it.
  EXPECT_EQ(screen_.row(), 5);
  EXPECT_EQ(screen_.column(), 70);
  EXPECT_EQ(TrimmedRows(screen_), Rows(25, ""));
}

TEST_F(PrinterTest, ColumnMovesUseThePrinterColumn) {
  output_.Print({{"ABC", SameLine},
                 {MoveToColumn{10}},
                 {"X", SameLine},
                 {MoveToColumn{11}},
                 {"Y", SameLine},
                 {MoveToColumn{5}},
                 {"Z", EndLine}});
  EXPECT_EQ(port_.text(), "ABC" + Blanks(6) + "XY" + kLineEnd + Blanks(4) + "Z" + kLineEnd);
}

// A Tab or Ctrl+A inside a text (a flash unit's description from the command line) reaches the
// paper as it is, but takes no column: the next column move is measured from the printable
// characters alone.
TEST_F(PrinterTest, ControlCharactersInATextTakeNoPrinterColumn) {
  output_.Print({{"A\tB\001C", SameLine}, {MoveToColumn{10}}, {"X", EndLine}});
  EXPECT_EQ(port_.text(), "A\tB\001C" + Blanks(6) + "X" + kLineEnd);
}

TEST_F(PrinterTest, FitRuleUsesThePrinterColumn) {
  output_.Print({{std::string(72, '.'), SameLine}});
  // " 1234.5 " has 8 characters: it fits exactly, and the 80th brings the line end.
  output_.Print({{1234.5f, SameLine}});
  EXPECT_EQ(port_.text(), std::string(72, '.') + " 1234.5 " + kLineEnd);
  output_.Print({{std::string(73, '.'), SameLine}, {-1234.5f, EndLine}});
  EXPECT_EQ(port_.text(), std::string(72, '.') + " 1234.5 " + kLineEnd + std::string(73, '.') +
                              kLineEnd + "-1234.5 " + kLineEnd);
}

TEST_F(PrinterTest, ColumnCounterPersistsBetweenStatements) {
  output_.Print({{"AB", SameLine}});
  EXPECT_EQ(printer_.column(), 2);
  output_.Write({{"on the screen", EndLine}});
  output_.Print({{"", NextZone}, {"C", EndLine}});
  EXPECT_EQ(port_.text(), "AB" + Blanks(12) + "C" + kLineEnd);
  EXPECT_EQ(TrimmedRows(screen_, 1, 2), (Rows{"on the screen", ""}));
}

TEST_F(PrinterTest, PortIsOpenedOnTheFirstCharacterOnlyOnce) {
  output_.Print({{"", SameLine}});
  output_.Print({{MoveToColumn{1}}});
  EXPECT_EQ(port_.opens(), 0);
  output_.Print({{"A", EndLine}});
  output_.Print({{"B", EndLine}});
  EXPECT_EQ(port_.opens(), 1);
  EXPECT_EQ(port_.text(), "A" + kLineEnd + "B" + kLineEnd);
}

TEST_F(PrinterTest, FailedOpenIsTriedAgainOnTheNextStatement) {
  RecordFaults();
  port_.FailOpen(kDeviceUnavailable);
  EXPECT_EQ(RaisedCode([&] { output_.Print({{"A", EndLine}}); }), kDeviceUnavailable);
  EXPECT_TRUE(faults_.empty());
  EXPECT_EQ(port_.opens(), 0);
  EXPECT_TRUE(port_.bytes().empty());

  port_.FailOpen(0);
  output_.Print({{"B", EndLine}});
  EXPECT_EQ(port_.opens(), 1);
  EXPECT_EQ(port_.text(), "B" + kLineEnd);
}

TEST_F(PrinterTest, OpenReportingOutOfPaperIsRetriedWithinTheStatement) {
  output_.SetPrinterFaultHandler([this](const Error& error) {
    faults_.push_back({error.code(), port_.text(), printer_.column()});
    port_.FailOpen(0);  // the user put paper in
  });
  port_.FailOpen(kOutOfPaper);
  output_.Print({{"A", EndLine}});
  EXPECT_EQ(faults_, (std::vector<FaultSeen>{{kOutOfPaper, "", 0}}));
  EXPECT_EQ(port_.opens(), 1);
  EXPECT_EQ(port_.text(), "A" + kLineEnd);
}

TEST_F(PrinterTest, StatementFailingInItsMiddleIsSentAgainFromItsFirstItem) {
  output_.Print({{"HEAD", EndLine}});
  const std::string head = "HEAD" + kLineEnd;
  // Out of paper before the "U" of "VALUE".
  port_.FailAt(head.size() + 14 + 3, kOutOfPaper);
  output_.SetPrinterFaultHandler([this](const Error& error) {
    faults_.push_back({error.code(), port_.text(), printer_.column()});
    // The retry fails in its turn with a device fault, before the "." of the number.
    if (faults_.size() == 1) port_.FailAt(port_.bytes().size() + 11 + 5 + 2, kDeviceFault);
  });

  output_.Print({{"", NextZone}, {"VALUE", SameLine}, {2.5f, SameLine}, {"IN", EndLine}});

  // What reached the printer stays; each retry is measured from the counter it left.
  const std::string first_try = Blanks(14) + "VAL";
  const std::string second_try = Blanks(11) + "VALUE" + " 2";
  const std::string third_try = Blanks(7) + "VALUE" + " 2.5 " + "IN" + kLineEnd;
  EXPECT_EQ(faults_, (std::vector<FaultSeen>{{kOutOfPaper, head + first_try, 17},
                                             {kDeviceFault, head + first_try + second_try, 35}}));
  EXPECT_EQ(port_.text(), head + first_try + second_try + third_try);
  EXPECT_EQ(printer_.column(), 0);
  EXPECT_EQ(port_.opens(), 1);

  output_.Print({{"NEXT", EndLine}});
  EXPECT_EQ(port_.text(), head + first_try + second_try + third_try + "NEXT" + kLineEnd);
}

TEST_F(PrinterTest, FailureAtEachByteOfAShortStatement) {
  const struct {
    std::size_t failing_byte;
    const char* bytes;
    int column_at_fault;
  } cases[] = {
      {0, "AB\r\n", 0},
      {1, "AAB\r\n", 1},
      {2, "ABAB\r\n", 2},
      // The carriage return arrived: the retry starts over the same printer line.
      {3, "AB\rAB\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("failing byte " + std::to_string(c.failing_byte));
    MemoryPrinterPort port;
    PrinterStream printer(port);
    Output output(screen_, printer);
    std::vector<int> columns;
    output.SetPrinterFaultHandler([&](const Error&) { columns.push_back(printer.column()); });
    port.FailAt(c.failing_byte, kOutOfPaper);
    output.Print({{"AB", EndLine}});
    EXPECT_EQ(port.text(), c.bytes);
    EXPECT_EQ(columns, std::vector<int>{c.column_at_fault});
  }
}

TEST_F(PrinterTest, FailedLineEndAfterThe80thCharacterIsMadeUpByTheRetry) {
  RecordFaults();
  port_.FailAt(80, kOutOfPaper);
  output_.Print({{std::string(80, 'x'), EndLine}});
  ASSERT_EQ(faults_.size(), 1u);
  // The full line is on the paper; the re-sent text cannot fit behind it and starts a new one.
  EXPECT_EQ(port_.text(),
            std::string(80, 'x') + kLineEnd + std::string(80, 'x') + kLineEnd + kLineEnd);
  EXPECT_EQ(printer_.column(), 0);
}

TEST_F(PrinterTest, OtherCodesAreNotRetriedAndTheNextStatementGoesToTheScreen) {
  for (int code : {kDeviceTimeout, kDeviceIoError, kDeviceUnavailable, kPermissionDenied}) {
    SCOPED_TRACE(code);
    MemoryPrinterPort port;
    PrinterStream printer(port);
    Screen screen;
    Output output(screen, printer);
    int faults = 0;
    output.SetPrinterFaultHandler([&](const Error&) { ++faults; });
    port.FailAt(3, code);

    EXPECT_EQ(RaisedCode([&] { output.Print({{"ABCDEF", EndLine}}); }), code);
    EXPECT_EQ(faults, 0);
    EXPECT_EQ(port.text(), "ABC");

    output.Write({{"on the screen", EndLine}});
    EXPECT_EQ(TrimmedRows(screen, 1, 2), (Rows{"on the screen", ""}));
    EXPECT_EQ(port.text(), "ABC");

    // The printer line goes on from the characters that reached it.
    output.Print({{"G", EndLine}});
    EXPECT_EQ(port.text(), "ABCG" + kLineEnd);
  }
}

TEST_F(PrinterTest, RetriedCodesGoToTheCallerWithoutAHandler) {
  port_.FailAt(1, kOutOfPaper);
  EXPECT_EQ(RaisedCode([&] { output_.Print({{"AB", EndLine}}); }), kOutOfPaper);
  EXPECT_EQ(port_.text(), "A");
}

TEST_F(PrinterTest, HandlerThatThrowsAbandonsTheStatement) {
  struct Abandoned {};
  int calls = 0;
  output_.SetPrinterFaultHandler([&](const Error&) {
    ++calls;
    throw Abandoned{};
  });
  port_.FailAt(1, kDeviceFault, 5);
  EXPECT_THROW(output_.Print({{"AB", EndLine}}), Abandoned);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(port_.text(), "A");
}

}  // namespace
}  // namespace lumivant

namespace lumivant {
namespace {

// A printer that holds each statement until it is complete (a print queue) loses the whole
// statement when sending it fails: the retry lays it out again from where it began, and
// nothing of it is printed twice.
TEST_F(PrinterTest, StatementLostWhenItIsSentWholeIsLaidOutAgainFromItsStart) {
  RecordFaults();
  output_.Print({{"HEAD", SameLine}});
  port_.FailFlush(kDeviceFault);
  output_.Print({{"", NextZone}, {"VALUE", SameLine}, {2.5f, EndLine}});
  EXPECT_EQ(faults_, (std::vector<FaultSeen>{{kDeviceFault, "HEAD", 4}}));
  EXPECT_EQ(port_.text(), "HEAD" + Blanks(10) + "VALUE 2.5 " + kLineEnd);
  EXPECT_EQ(printer_.column(), 0);
}

TEST_F(PrinterTest, PrintoutEndsOnlyOnceSomethingWasPrinted) {
  EXPECT_TRUE(printer_.EndPrintout().empty());
  EXPECT_EQ(port_.printouts(), 0);
  output_.Print({{"A", EndLine}});
  EXPECT_TRUE(printer_.EndPrintout().empty());
  EXPECT_EQ(port_.printouts(), 1);
}

}  // namespace
}  // namespace lumivant
