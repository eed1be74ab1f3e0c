// Measures what the real program sends to its terminal for the flash table, through a
// pseudo-terminal read back by the emulator of the end-to-end tests: the bytes for redrawing
// a table of ten units for another film speed (E at the table menu, then the new film speed)
// beside the bytes of a full repaint of the same 80 x 25 screen. Prints the figures; it asserts
// nothing. Run by tools/measure_terminal.sh.

#include <cstdio>
#include <string>
#include <string_view>

#include "bytes_for.h"
#include "e2e/pty_session.h"

namespace {

using lumivant::e2e::BytesFor;
using lumivant::e2e::PtySession;
using lumivant::e2e::SessionOptions;
using std::chrono::milliseconds;

const std::string kProgram = LUMIVANT_BINARY;

// Ten units "unit 1" to "unit 10", guide number 10 x n at film speed 100.
std::string TenUnits() {
  std::string keys;
  for (int n = 1; n <= 10; ++n) {
    if (n > 1) keys += "e";
    keys += "unit " + std::to_string(n) + "\r" + std::to_string(10 * n) + "\r100\r";
  }
  return keys;
}

}  // namespace

int main() {
  SessionOptions options;
  options.arguments = {"--no-title"};
  PtySession session(kProgram, options);
  session.WaitForText("press any key");
  session.Type(" ");
  session.WaitForText("Select:");
  session.Type("g" + TenUnits() + "c");
  session.WaitForText("Enter a film speed (A.S.A.):");
  const std::size_t first = BytesFor(
      session, [&] { session.Type("100\r"); }, " 196.2142");
  // Another film speed: E clears the table for the prompt, the digits are echoed, Enter draws
  // the table anew.
  const std::size_t prompt = BytesFor(
      session, [&] { session.Type("e"); }, "Enter a film speed (A.S.A.):");
  const std::size_t redraw = BytesFor(
      session, [&] { session.Type("400\r"); }, " 392.4283");
  // A resize makes the terminal adapter repaint every cell of the screen as it stands.
  session.Resize(26, 80);
  const std::size_t repaint = BytesFor(
      session, [&] { session.Resize(25, 80); }, " 392.4283");
  std::printf("table of ten units drawn over the film-speed prompt:  %zu bytes\n", first);
  std::printf("another film speed: E to the prompt:                  %zu bytes\n", prompt);
  std::printf("another film speed: \"400\" and Enter to the table:    %zu bytes\n", redraw);
  std::printf("full repaint of the same 80 x 25 table screen:        %zu bytes\n", repaint);
  if (repaint > 0) {
    std::printf("ratio (E + new film speed) / full repaint:            %.2f\n",
                static_cast<double>(prompt + redraw) / static_cast<double>(repaint));
    std::printf("ratio (new film speed to table) / full repaint:       %.2f\n",
                static_cast<double>(redraw) / static_cast<double>(repaint));
  }
  return 0;
}
