// Measures what the real program sends to its terminal, through a pseudo-terminal read back by
// the emulator of the end-to-end tests: the bytes for redrawing the depth-of-field chart in feet
// (C) beside the bytes of a full repaint of the same 80 x 25 screen. Prints the figures; it
// asserts nothing. Run by tools/measure_terminal.sh.

#include <cstdio>
#include <string>

#include "bytes_for.h"
#include "e2e/pty_session.h"

namespace {

using lumivant::e2e::BytesFor;
using lumivant::e2e::PtySession;
using lumivant::e2e::WithoutTitle;
using std::chrono::milliseconds;

const std::string kProgram = LUMIVANT_BINARY;

}  // namespace

int main() {
  PtySession session(kProgram, WithoutTitle());
  session.WaitForText("press any key");
  session.Type(" ");
  session.WaitForText("Select:");
  session.Type("d");
  session.WaitForText("Milimeters:");
  // One typed character at a real prompt: the entry editor's echo and the cursor move.
  std::size_t typed_bytes = 0;
  const std::string digits = "1234567890123456789";
  for (char digit : digits) {
    typed_bytes += BytesFor(
        session, [&] { session.Type(std::string(1, digit)); }, "");
  }
  std::printf("a digit typed at a prompt: %.1f bytes on average over %zu digits\n",
              static_cast<double>(typed_bytes) / static_cast<double>(digits.size()), digits.size());
  session.PressKey(VTERM_KEY_ESCAPE);
  session.Type("50\r1.8\r22\r");
  session.WaitForText("Inches:");
  const std::size_t first = BytesFor(
      session, [&] { session.Type("120\r"); }, "(R)eturn to main menu");
  const std::size_t feet = BytesFor(
      session, [&] { session.Type("c"); }, "156.6486 ft.");
  // A resize makes the terminal adapter repaint every cell of the screen as it stands.
  session.Resize(26, 80);
  const std::size_t repaint = BytesFor(
      session, [&] { session.Resize(25, 80); }, "156.6486 ft.");
  std::printf("depth-of-field chart drawn over the last prompt: %zu bytes\n", first);
  std::printf("chart redrawn in feet (C):                       %zu bytes\n", feet);
  std::printf("full repaint of the same 80 x 25 screen:         %zu bytes\n", repaint);
  if (repaint > 0) {
    std::printf("ratio redraw in feet / full repaint:             %.2f\n",
                static_cast<double>(feet) / static_cast<double>(repaint));
  }
  return 0;
}
