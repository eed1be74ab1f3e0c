// Job control with the whole program, run as a shell runs a job: a stop (Ctrl+Z at a shell's
// terminal sends SIGTSTP to the foreground job) gives the terminal back and stops the program
// soon wherever it is, keys typed while it is stopped were meant for the shell, and a program
// started with the stop ignored is never stopped by it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "e2e/pty_session.h"

namespace lumivant::e2e {
namespace {

using std::chrono::milliseconds;

const std::string kProgram = LUMIVANT_BINARY;
const std::string kDepthOfFieldPrompt = "Enter Focal Length of Lens in Milimeters:";
const std::string kRequiredAperturePrompt = "Enter focal length of lens in millimeters:";

SessionOptions AsJob(std::vector<int> ignored = {}, std::vector<int> blocked = {}) {
  SessionOptions options = WithoutTitle();
  options.as_job = true;
  options.ignored_signals = std::move(ignored);
  options.blocked_signals = std::move(blocked);
  return options;
}

void ExpectEndsWithStatusZero(PtySession& session) {
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// Started with the stop ignored (`trap '' TSTP`), the program is not stopped by it: the keys
// after it are taken at once.
TEST(JobControlTest, AStopIgnoredAtTheStartDoesNotStopTheProgram) {
  PtySession session(kProgram, AsJob({SIGTSTP}));
  ASSERT_TRUE(session.WaitForText("press any key"));
  session.SignalForeground(SIGTSTP);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.SignalForeground(SIGTSTP);
  session.Type("d");
  EXPECT_TRUE(session.WaitForText(kDepthOfFieldPrompt));
  EXPECT_FALSE(session.ForegroundStopped());
  EXPECT_TRUE(session.alt_screen());
}

// Keys typed while the program was stopped went to the shell's line: when it is continued they
// are thrown away, and the menu takes the next key typed.
TEST(JobControlTest, KeysTypedWhileStoppedAreThrownAwayOnContinuing) {
  PtySession session(kProgram, AsJob());
  ASSERT_TRUE(session.WaitForText("press any key"));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("Select:"));
  session.SignalForeground(SIGTSTP);
  ASSERT_TRUE(session.WaitUntil([&] { return session.ForegroundStopped(); }));
  session.WaitUntilStill();
  const std::size_t before = session.bytes_received();
  session.Type("d");
  // The shell's line echoes it: it is in the terminal's input before the program goes on.
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.output().find('d', before) != std::string::npos; }));
  session.SignalForeground(SIGCONT);
  ASSERT_TRUE(
      session.WaitUntil([&] { return session.alt_screen() && session.ScreenContains("Select:"); }));
  // Had the "d" been taken, the depth-of-field chart would have the "r" in its first entry.
  session.Type("r");
  EXPECT_TRUE(session.WaitForText(kRequiredAperturePrompt));
  EXPECT_FALSE(session.ScreenContains(kDepthOfFieldPrompt));
}

// A stop asked for while the program is busy or pausing is taken within moments, not at the
// next key nor at the end of the pause: during the start, and during the pause after *Break*
// (half a second). So too when the program was handed the stop blocked.
TEST(JobControlTest, AStopDuringTheStartOrThePauseAfterBreakIsTakenAtOnce) {
  constexpr milliseconds kWithin(250);
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "handed on blocked" : "handed on unblocked");
    const std::vector<int> blocked_signals =
        blocked ? std::vector<int>{SIGTSTP} : std::vector<int>{};
    {
      SCOPED_TRACE("during the start");
      // With the title, whose start asks the terminal what pictures it shows; a terminal that
      // never answers keeps the program at that question for its whole wait.
      SessionOptions options = AsJob({}, blocked_signals);
      options.arguments.clear();
      options.answers = false;
      PtySession session(kProgram, options);
      ASSERT_TRUE(
          session.WaitUntil([&] { return session.output().find("\033[c") != std::string::npos; }));
      session.SignalForeground(SIGTSTP);
      // Taken once the question has been waited out (150 ms), not at the first key.
      EXPECT_TRUE(session.WaitUntil([&] { return session.ForegroundStopped(); }))
          << "the stop waited for a key";
      session.SignalForeground(SIGCONT);
      ASSERT_TRUE(session.WaitForText("**press any key**"));
      session.Type(" ");
      ASSERT_TRUE(session.WaitForText("press any key"));
      session.Type(" ");
      ASSERT_TRUE(session.WaitForText("Select:"));
      session.Type("q");
      ExpectEndsWithStatusZero(session);
    }
    {
      SCOPED_TRACE("during the pause after *Break*");
      PtySession session(kProgram, AsJob({}, blocked_signals));
      ASSERT_TRUE(session.WaitForText("press any key"));
      session.Type(" d");
      ASSERT_TRUE(session.WaitForText(kDepthOfFieldPrompt));
      session.Type("\x03");
      ASSERT_TRUE(session.WaitForText("Hit any key to return to system"));
      session.SignalForeground(SIGTSTP);
      EXPECT_TRUE(session.WaitUntil([&] { return session.ForegroundStopped(); }, kWithin))
          << "the stop waited for the pause";
      session.SignalForeground(SIGCONT);
      // The rest of the pause throws away what is typed in it: the key that ends the program is
      // typed until it is taken.
      std::optional<int> status;
      for (int tries = 0; tries < 50 && !status; ++tries) {
        session.Type(" ");
        status = session.WaitForExit(milliseconds(100));
      }
      ASSERT_TRUE(status.has_value());
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
  }
}

}  // namespace
}  // namespace lumivant::e2e
