#pragma once

// A program at its main menu with a printer of the test's choosing, and what the worked chart
// puts on paper: shared by the tests of the kinds of printer.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/worked_chart.h"

namespace lumivant::e2e {

inline const std::string kWorkedChartKeys = "d50\r1.8\r22\r120\r";
inline const std::string kPrinterMessage = "Printer error-correct and press any key";

// With no printer path, a spool file of the session's own.
inline std::unique_ptr<PtySession> StartAtMenu(const std::string& printer_path = "") {
  SessionOptions options;
  options.arguments = {"--no-title"};
  options.printer_path = printer_path;
  auto session = std::make_unique<PtySession>(LUMIVANT_BINARY, options);
  EXPECT_TRUE(session->WaitForText("press any key"));
  session->Type(" ");
  EXPECT_TRUE(session->WaitForText("Main Menu"));
  return session;
}

// D with the worked chart, up to its menu.
inline void ShowWorkedChart(PtySession& session) {
  session.Type(kWorkedChartKeys);
  ASSERT_TRUE(session.WaitForText("(R)eturn to main menu"));
}

// What a printer receives for P at the worked chart: an empty line, then the chart.
inline std::string WorkedPrintout(
    const std::vector<std::string>& rows = testing::kWorkedRowsInches) {
  std::string bytes = "\r\n";
  for (const std::string& line : testing::kWorkedHeading) bytes += line + "\r\n";
  for (const std::string& row : rows) bytes += row + "\r\n";
  return bytes;
}

// Waits until `read` gives `expected`, and gives what it gave last.
inline std::string WaitForPrintout(PtySession& session, const std::function<std::string()>& read,
                                   const std::string& expected,
                                   milliseconds deadline = milliseconds(5000)) {
  std::string printed;
  session.WaitUntil(
      [&] {
        printed = read();
        return printed.size() >= expected.size();
      },
      deadline);
  return read();
}

// Quits from the main menu and gives the lines the program told once it had ended.
inline std::string QuitAndReadWhatIsTold(PtySession& session) {
  session.Type("q");
  const auto status = session.WaitForExit();
  EXPECT_TRUE(status.has_value() && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  const std::string& output = session.output();
  const std::size_t told = output.find("lumivant: ");
  return told == std::string::npos ? "" : output.substr(told);
}

}  // namespace lumivant::e2e
