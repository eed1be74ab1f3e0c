// A storm of random keys on the real program in a pseudo-terminal: printable and control
// characters, extended keys, escape sequences cut off in the middle, bytes that are no
// character, mouse reports, and bursts typed ahead. The printer changes from run to run: a
// spool file (sometimes at a file-size limit), a device that is always out of paper, a path
// that does not exist. Whatever the keys do, through whatever the main menu offers:
// - nothing is ever drawn outside the program's 25 rows and 80 columns (the terminal has a row
//   and a column more, which stay empty), and the program never asks for a bigger terminal;
// - the program keeps taking keys, and ends only with status 0 after Q or Ctrl+C, leaving the
//   terminal's modes, screen and cursor style as it found them;
// - the spool file is only appended to, with whole lines of at most 80 characters ending in
//   CR LF, except for the one statement cut off where a run reached the file-size limit.
//
// LUMIVANT_STORM_SEED and LUMIVANT_STORM_KEYS change the seed (printed on failure) and the
// number of keys; the defaults keep the run short enough for every build.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/device_node.h"
#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"
#include "e2e/spool_file.h"

namespace lumivant::e2e {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kProgram = LUMIVANT_BINARY;
constexpr unsigned kDefaultSeed = 20260601;
constexpr long kDefaultKeys = 20000;
// The program's screen is 25 x 80; the terminal around it has one row and one column more.
constexpr int kRows = 25;
constexpr int kColumns = 80;

long FromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtol(value, nullptr, 10) : fallback;
}

// Resident memory of a process in kB, 0 when it has gone.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

// One key as the terminal sends it: bytes, or a named key the emulator turns into bytes.
struct StormKey {
  std::string bytes;
  std::optional<VTermKey> named;
  VTermModifier modifiers = VTERM_MOD_NONE;
  bool ends_program = false;  // Q or Ctrl+C, which may end the run
};

class KeyMaker {
 public:
  explicit KeyMaker(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  StormKey Next() {
    // Ctrl+C ends the program at a prompt, after a pause of half a second: one key in 3000.
    if (Between(0, 2999) == 0) {
      StormKey key = Bytes("\x03");
      key.ends_program = true;
      return key;
    }
    const int choice = Between(0, 999);
    // Numbers, mostly ones the prompts take, so that the features get as far as their results.
    if (choice < 280)
      return Bytes(std::string(1, "012345678901234567890123456789..-eE+"[Between(0, 35)]));
    if (choice < 360) return Bytes("\r");
    // The menus' letters, in either case. Q, which ends the program at the main menu, comes
    // seldom enough for a run to go on for a few hundred keys.
    if (choice < 496) return Bytes(std::string(1, "DRGCPESdrgcpesPp"[Between(0, 15)]));
    if (choice < 500) {
      StormKey key = Bytes(Between(0, 1) == 0 ? "q" : "Q");
      key.ends_program = true;
      return key;
    }
    if (choice < 580) {
      StormKey key = Bytes(std::string(1, static_cast<char>(Between(32, 126))));
      key.ends_program = key.bytes == "q" || key.bytes == "Q";
      return key;
    }
    if (choice < 631) {
      const char control = static_cast<char>(Between(1, 26));
      return Bytes(std::string(1, control == 3 ? 4 : control));  // Ctrl+C has its own share
    }
    if (choice < 790) return Named();
    if (choice < 810) return Bytes("\x1b");
    if (choice < 840) return CutSequence();
    if (choice < 860) {
      static const char* const kNoCharacters[] = {"\xe9", "\x80", "\xff", "\xc3", "\xe2\x82"};
      return Bytes(kNoCharacters[Between(0, 4)]);
    }
    if (choice < 880) {
      static const char* const kCharacters[] = {"\u00e9", "\u00df", "\u20ac", "\U0001F600",
                                                "\u2302"};
      return Bytes(kCharacters[Between(0, 4)]);
    }
    if (choice < 890) {
      return Bytes("\x1b[<" + std::to_string(Between(0, 3)) + ";" +
                   std::to_string(Between(1, 200)) + ";" + std::to_string(Between(1, 60)) +
                   (Between(0, 1) == 0 ? "M" : "m"));
    }
    if (choice < 900) return Bytes(std::string("\x1b") + static_cast<char>(Between('a', 'z')));
    if (choice < 950) return Bytes(Between(0, 1) == 0 ? "\x7f" : "\t");
    return Bytes(std::string(1, "0123456789"[Between(0, 9)]));
  }

  // Keys typed before the program has taken the ones before them: mostly a few, now and then
  // a long run typed ahead.
  int BurstLength() {
    const int choice = Between(0, 99);
    if (choice < 70) return Between(1, 4);
    if (choice < 95) return Between(5, 20);
    return Between(21, 60);
  }

 private:
  static StormKey Bytes(std::string bytes) {
    StormKey key;
    key.bytes = std::move(bytes);
    return key;
  }

  StormKey Named() {
    static const VTermKey kKeys[] = {VTERM_KEY_UP,
                                     VTERM_KEY_DOWN,
                                     VTERM_KEY_LEFT,
                                     VTERM_KEY_RIGHT,
                                     VTERM_KEY_HOME,
                                     VTERM_KEY_END,
                                     VTERM_KEY_INS,
                                     VTERM_KEY_DEL,
                                     VTERM_KEY_PAGEUP,
                                     VTERM_KEY_PAGEDOWN,
                                     VTERM_KEY_BACKSPACE,
                                     VTERM_KEY_TAB,
                                     VTERM_KEY_ENTER,
                                     VTERM_KEY_KP_5,
                                     VTERM_KEY_KP_PERIOD,
                                     VTERM_KEY_KP_ENTER,
                                     static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)),
                                     static_cast<VTermKey>(VTERM_KEY_FUNCTION(5)),
                                     static_cast<VTermKey>(VTERM_KEY_FUNCTION(12))};
    static const VTermModifier kModifiers[] = {VTERM_MOD_NONE, VTERM_MOD_NONE, VTERM_MOD_CTRL,
                                               VTERM_MOD_SHIFT, VTERM_MOD_ALT};
    StormKey key;
    key.named = kKeys[Between(0, std::size(kKeys) - 1)];
    key.modifiers = kModifiers[Between(0, std::size(kModifiers) - 1)];
    return key;
  }

  // The start of an escape sequence whose end never comes: the next key breaks it.
  StormKey CutSequence() {
    static const char* const kStarts[] = {"\x1b[", "\x1b[1;",   "\x1b[3",
                                          "\x1bO", "\x1b[<0;1", "\x1b[M "};
    return Bytes(kStarts[Between(0, std::size(kStarts) - 1)]);
  }

  std::mt19937 random_;
};

// Texts of the screens the storm counts itself at.
constexpr const char* kTallied[] = {"Main Menu",
                                    "LUMIVANT Ver. 1.0",
                                    "Redo from start",
                                    "Overflow",
                                    "(P)rint out above chart",
                                    "(P)rint out above results",
                                    "Printer error-correct and press any key",
                                    "*Break*"};

enum class PrinterKind { Spool, LimitedSpool, OutOfPaper, Missing };

const char* NameOf(PrinterKind kind) {
  switch (kind) {
    case PrinterKind::Spool:
      return "spool file";
    case PrinterKind::LimitedSpool:
      return "spool file at a size limit";
    case PrinterKind::OutOfPaper:
      return "out of paper";
    case PrinterKind::Missing:
      return "missing";
  }
  return "?";
}

// What a run appended to the spool file: whole lines of at most 80 characters, each ending in
// CR LF; a run stopped by the size limit may end in the middle of the line it was cut off in.
void CheckPrinted(const std::string& printed, bool cut_off_at_limit) {
  std::size_t start = 0;
  while (start < printed.size()) {
    const std::size_t end = printed.find("\r\n", start);
    std::string line = printed.substr(start, end == std::string::npos ? end : end - start);
    // The limit may fall between the two bytes of a line end: the carriage return is then the
    // last byte the file could take.
    if (end == std::string::npos && cut_off_at_limit && !line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
        << "a carriage return or line feed on its own in \"" << line << "\"";
    EXPECT_LE(line.size(), 80u) << "a printer line longer than 80 characters: \"" << line << "\"";
    if (end == std::string::npos) {
      EXPECT_TRUE(cut_off_at_limit)
          << "a printout ends in the middle of a line: \"" << line << "\"";
      return;
    }
    start = end + 2;
  }
}

class KeyStorm {
 public:
  KeyStorm(unsigned seed, long keys) : keys_(seed), total_keys_(keys) {}

  // Why the storm cannot run, or nothing.
  const std::string& unavailable() const { return full_.unavailable(); }

  void Run() {
    const auto started = Clock::now();
    while (keys_sent_ < total_keys_ && !::testing::Test::HasFatalFailure()) RunOnce();
    seconds_ = std::chrono::duration<double>(Clock::now() - started).count();
  }

  void Report(unsigned seed) const {
    std::printf(
        "key storm, seed %u: %ld keys in %.1f s (%.0f keys/s) over %d runs; the longest run, "
        "%ld keys, had %ld kB resident at its start and %ld kB at its end; %zu bytes printed\n",
        seed, keys_sent_, seconds_, keys_sent_ / seconds_, runs_, longest_run_keys_,
        longest_run_start_kb_, longest_run_end_kb_, spool_.Contents().size());
    std::printf("  screens the program waited at:");
    for (std::size_t i = 0; i < std::size(kTallied); ++i) {
      std::printf(" \"%s\" %d%s", kTallied[i], tallies_[i],
                  i + 1 < std::size(kTallied) ? "," : "\n");
    }
  }

 private:
  void RunOnce() {
    ++runs_;
    const auto kind = static_cast<PrinterKind>(keys_.Between(0, 3));
    SCOPED_TRACE(std::string("run ") + std::to_string(runs_) + ", printer " + NameOf(kind));
    const std::string before = spool_.Contents();
    SessionOptions options;
    options.arguments = {"--no-title"};
    // A shorter escape delay than the program's own keeps the storm quick; every burst is
    // written at once, so its bytes are there long before it.
    options.environment = {"ESCDELAY=10"};
    options.rows = kRows + 1;
    options.columns = kColumns + 1;
    options.printer_path = kind == PrinterKind::OutOfPaper ? full_.path()
                           : kind == PrinterKind::Missing  ? "/nonexistent-lumivant-printer/printer"
                                                           : spool_.path;
    std::size_t limit = 0;
    std::unique_ptr<PtySession> session;
    if (kind == PrinterKind::LimitedSpool) {
      limit = before.size() + static_cast<std::size_t>(keys_.Between(50, 3000));
      const FileSizeLimit file_size_limit(limit);
      session = std::make_unique<PtySession>(kProgram, options);
    } else {
      session = std::make_unique<PtySession>(kProgram, options);
    }
    session->SetOutputObserver([&] { CheckNothingOutside(*session); });
    ASSERT_TRUE(session->WaitForText("press any key")) << Picture(*session);
    const long start_kb = ResidentKb(session->pid());
    long end_kb = start_kb;

    long run_keys = 0;
    bool ending_key_sent = false;
    std::optional<int> status;
    while (keys_sent_ < total_keys_) {
      const int burst = keys_.BurstLength();
      for (int i = 0; i < burst; ++i) {
        const StormKey key = keys_.Next();
        if (key.named) {
          session->PressKey(*key.named, key.modifiers);
        } else {
          session->SendBytes(key.bytes);
        }
        ending_key_sent = ending_key_sent || key.ends_program;
      }
      keys_sent_ += burst;
      run_keys += burst;
      ASSERT_TRUE(WaitUntilIdle(*session)) << "the program stopped taking keys\n"
                                           << Picture(*session);
      if ((status = session->WaitForExit(milliseconds(0)))) break;
      if (run_keys % 50 < burst) end_kb = ResidentKb(session->pid());
      ASSERT_FALSE(session->ScreenContains("needs a terminal")) << Picture(*session);
      Tally(*session);
      // While the program waits for a key; curses parks it elsewhere on its way in and out.
      const CursorState cursor = session->Cursor();
      EXPECT_FALSE(cursor.visible && (cursor.row >= kRows || cursor.column >= kColumns))
          << "the cursor outside the screen at " << cursor.row << "," << cursor.column;
    }
    if (!status) {
      end_kb = ResidentKb(session->pid());
      status = EndRun(*session);
      ending_key_sent = true;
    }
    ASSERT_TRUE(status.has_value()) << "the program did not end\n" << Picture(*session);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "wait status " << *status << "\n"
        << Picture(*session);
    EXPECT_TRUE(ending_key_sent) << "the program ended without Q or Ctrl+C";
    CheckTerminalRestored(*session);
    if (run_keys > longest_run_keys_) {
      longest_run_keys_ = run_keys;
      longest_run_start_kb_ = start_kb;
      longest_run_end_kb_ = end_kb;
    }

    const std::string after = spool_.Contents();
    ASSERT_EQ(after.substr(0, before.size()), before) << "the spool file was changed, not added to";
    if (kind == PrinterKind::OutOfPaper || kind == PrinterKind::Missing) {
      EXPECT_EQ(after.size(), before.size()) << "the spool file grew with another printer";
    }
    if (kind == PrinterKind::LimitedSpool) {
      EXPECT_LE(after.size(), limit);
    }
    CheckPrinted(after.substr(before.size()),
                 kind == PrinterKind::LimitedSpool && after.size() == limit);
  }

  // The program has read every key sent and the output has stopped; false if that does not
  // happen within a few seconds (a pause after Ctrl+C takes half a second).
  static bool WaitUntilIdle(PtySession& session) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      if (!session.WaitUntilStill(milliseconds(3), milliseconds(10000))) return false;
      if (session.UnreadInput() == 0 || session.WaitForExit(milliseconds(0))) return true;
    }
    return false;
  }

  // Leaves whatever the storm left the program in, the way a user would, and gives the status.
  static std::optional<int> EndRun(PtySession& session) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      if (auto status = session.WaitForExit(milliseconds(0))) return status;
      if (session.ScreenContains("Hit any key to return to system")) {
        session.WaitUntilStill(milliseconds(700));
        session.Type(" ");
      } else if (session.ScreenContains("Printer error-correct and press any key")) {
        session.Type("\x03");  // a printer that stays broken: the way out
      } else if (session.ScreenContains("(Q)uit") && session.ScreenContains("Select:")) {
        session.Type("q");
      } else if (session.ScreenContains("LUMIVANT Ver. 1.0")) {
        session.Type(" ");
      } else if (session.Cursor().visible) {
        session.Type("\x03");  // a prompt
      } else {
        session.Type("r");  // a feature's menu: back to the main menu
      }
      session.WaitUntilStill(milliseconds(60), milliseconds(2000));
    }
    return session.WaitForExit(milliseconds(2000));
  }

  // What the storm reached, for its report: the screens it found the program waiting at.
  void Tally(const PtySession& session) {
    for (std::size_t i = 0; i < std::size(kTallied); ++i) {
      if (session.ScreenContains(kTallied[i])) ++tallies_[i];
    }
  }

  // Once the program has left its screen, what the terminal echoes of keys still on their way
  // is no longer the program's.
  void CheckNothingOutside(const PtySession& session) {
    if (!session.alt_screen() || outside_reported_) return;
    outside_reported_ = true;  // one report is enough
    for (int column = 0; column <= kColumns; ++column) {
      if (!session.CellIsBlank(kRows, column)) {
        ADD_FAILURE() << "drawn below the 25th row\n" << Picture(session);
        return;
      }
    }
    for (int row = 0; row < kRows; ++row) {
      if (!session.CellIsBlank(row, kColumns)) {
        ADD_FAILURE() << "drawn right of the 80th column\n" << Picture(session);
        return;
      }
    }
    outside_reported_ = false;
  }

  static void CheckTerminalRestored(const PtySession& session) {
    EXPECT_FALSE(session.alt_screen());
    EXPECT_TRUE(session.Cursor().visible);
    EXPECT_EQ(session.Modes().c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
    const std::vector<std::string> styles = session.CursorStyles();
    if (!styles.empty()) {
      EXPECT_EQ(styles.back(), "0");
    }
  }

  static std::string Picture(const PtySession& session) {
    std::string picture;
    for (const std::string& row : session.Rows()) picture += "|" + row + "\n";
    return picture;
  }

  KeyMaker keys_;
  long total_keys_;
  long keys_sent_ = 0;
  int runs_ = 0;
  double seconds_ = 0;
  long longest_run_keys_ = 0;
  long longest_run_start_kb_ = 0;
  long longest_run_end_kb_ = 0;
  bool outside_reported_ = false;
  int tallies_[std::size(kTallied)] = {};
  SpoolFile spool_;
  const DeviceNode full_{"/dev/full"};  // the printer that is always out of paper
};

TEST(KeyStormTest, RandomKeysNeitherBreakTheScreenNorTheProgramNorThePrintout) {
  const auto seed = static_cast<unsigned>(FromEnvironment("LUMIVANT_STORM_SEED", kDefaultSeed));
  const long keys = FromEnvironment("LUMIVANT_STORM_KEYS", kDefaultKeys);
  SCOPED_TRACE("key storm seed " + std::to_string(seed) +
               " (LUMIVANT_STORM_SEED=" + std::to_string(seed) + " repeats it)");
  KeyStorm storm(seed, keys);
  if (!storm.unavailable().empty()) GTEST_SKIP() << storm.unavailable();
  storm.Run();
  storm.Report(seed);
}

}  // namespace
}  // namespace lumivant::e2e
