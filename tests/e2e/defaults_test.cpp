// The defaults file as the program finds it through its environment: the subcommands take its
// options, lumivant defaults tells where it is, and the program on the terminal never reads it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/printing_session.h"
#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"

namespace lumivant::e2e {
namespace {

// Runs the program as a child process and compares what it does with and without a defaults file.
// ConfigurationFolder writes the file and changes this process's own environment, so the order
// inside a test matters: reference output is taken before the folder object exists, and the runs
// under test while it stands. The subcommand tests compare captured output and exit status, while
// the last test compares whole terminal screens.
const std::string kProgram = LUMIVANT_BINARY;
const std::string kCamera = "# my camera\nunit m\nsensor m43\nstops 3\nmarked\n";

// A configuration folder holding lumivant/defaults, named by XDG_CONFIG_HOME while it stands
// (and LUMIVANT_DEFAULTS, which the tests' environment sets empty, unset).
class ConfigurationFolder {
 public:
  // The stream is a temporary, so the file is flushed and closed at the end of its statement,
  // before a child can look for it. The old value of LUMIVANT_DEFAULTS is copied into a string
  // before unsetenv, since the pointer from getenv need not outlive a change to the environment.
  explicit ConfigurationFolder(const std::string& defaults) {
    std::filesystem::create_directories(folder_.path + "/lumivant");
    std::ofstream(folder_.path + "/lumivant/defaults") << defaults;
    const char* named = getenv("LUMIVANT_DEFAULTS");
    if (named != nullptr) named_ = named;
    unsetenv("LUMIVANT_DEFAULTS");
    setenv("XDG_CONFIG_HOME", folder_.path.c_str(), 1);
  }
  ~ConfigurationFolder() {
    unsetenv("XDG_CONFIG_HOME");
    if (named_) setenv("LUMIVANT_DEFAULTS", named_->c_str(), 1);
  }
  ConfigurationFolder(const ConfigurationFolder&) = delete;
  ConfigurationFolder& operator=(const ConfigurationFolder&) = delete;

  std::string File() const { return folder_.path + "/lumivant/defaults"; }
  const std::string& Path() const { return folder_.path; }

 private:
  TemporaryDirectory folder_;
  // Empty optional means the variable was not set at all, which differs from set to the empty
  // string; the destructor puts back a value only in the second case.
  std::optional<std::string> named_;
};

int ExitStatus(const CapturedRun& run) {
  // A child ended by a signal has no exit status; -1 stands for that and can equal neither the 0
  // nor the 2 the tests expect.
  return WIFEXITED(run.wait_status) ? WEXITSTATUS(run.wait_status) : -1;
}

TEST(DefaultsTest, SubcommandsTakeTheFileInTheConfigurationFolder) {
  const CapturedRun written_out =
      RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "m43",
                                    "--stops", "3", "--marked"});
  ASSERT_EQ(ExitStatus(written_out), 0) << written_out.standard_error;
  // Taken before the configuration folder exists, with none of the four options, as the reference
  // for runs that must ignore the file.
  const CapturedRun plain = RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3"});

  const ConfigurationFolder config(kCamera);
  const CapturedRun with_file = RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3"});
  EXPECT_EQ(ExitStatus(with_file), 0) << with_file.standard_error;
  EXPECT_EQ(with_file.standard_output, written_out.standard_output);
  // Without this check the equality above would also hold if the four options made no difference
  // to the output.
  EXPECT_NE(with_file.standard_output, plain.standard_output);
  EXPECT_EQ(RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3", "--no-defaults"})
                .standard_output,
            plain.standard_output);
  const CapturedRun told = RunWithoutTerminal(kProgram, {"defaults"});
  EXPECT_EQ(ExitStatus(told), 0);
  EXPECT_TRUE(told.standard_output.starts_with("defaults file: " + config.File() +
                                               " ($XDG_CONFIG_HOME/lumivant/defaults)\n"))
      << told.standard_output;

  // LUMIVANT_DEFAULTS names another file, or, empty, none.
  const std::string other = config.Path() + "/other";
  std::ofstream(other) << "unit cm\n";
  // XDG_CONFIG_HOME still names the folder with the camera file, so a match with plain centimetres
  // shows that the named file replaces that one and is not added to it.
  setenv("LUMIVANT_DEFAULTS", other.c_str(), 1);
  EXPECT_EQ(RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "300"}).standard_output,
            RunWithoutTerminal(kProgram,
                               {"dof", "50", "1.8", "22", "300", "--unit", "cm", "--no-defaults"})
                .standard_output);
  setenv("LUMIVANT_DEFAULTS", "", 1);
  EXPECT_EQ(RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3"}).standard_output,
            plain.standard_output);
  // The destructor sets this variable again only if it was set before, so the value given here has
  // to be removed by the test itself.
  unsetenv("LUMIVANT_DEFAULTS");
}

TEST(DefaultsTest, ABadLineEndsTheSubcommandWithItsFileAndNumber) {
  const ConfigurationFolder config("unit m\nsensor full frame\n");
  const CapturedRun refused = RunWithoutTerminal(kProgram, {"dof", "50", "1.8", "22", "3"});
  EXPECT_EQ(ExitStatus(refused), 2);
  EXPECT_EQ(refused.standard_output, "");
  EXPECT_EQ(refused.standard_error, "lumivant dof: " + config.File() +
                                        ":2: unexpected \"frame\" after option \"sensor\"\n");
}

// The chart at the screens, with a file that would change it and with none: the same screen.
std::vector<std::string> WorkedChartScreen(const std::vector<std::string>& environment) {
  SessionOptions options = WithoutTitle();
  options.environment = environment;
  PtySession session(kProgram, options);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles only
  // in a function returning void.
  EXPECT_TRUE(session.WaitForText("press any key"));
  session.Type(" ");
  EXPECT_TRUE(session.WaitForText("Main Menu"));
  session.Type(kWorkedChartKeys);
  EXPECT_TRUE(session.WaitForText("(R)eturn to main menu"));
  return session.Rows();
}

TEST(DefaultsTest, TheProgramOnTheTerminalNeverReadsTheFile) {
  // Taken before the folder object changes the environment, as the screen both later runs must
  // reproduce.
  const std::vector<std::string> without = WorkedChartScreen({"LUMIVANT_DEFAULTS="});
  // A file that would change the chart, and one that would be refused.
  const ConfigurationFolder config(kCamera);
  EXPECT_EQ(WorkedChartScreen({"LUMIVANT_DEFAULTS"}), without);
  const std::string bad = config.Path() + "/bad";
  std::ofstream(bad) << "lens 50\n";
  EXPECT_EQ(WorkedChartScreen({"LUMIVANT_DEFAULTS=" + bad}), without);
}

}  // namespace
}  // namespace lumivant::e2e
