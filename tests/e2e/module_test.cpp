// The program's modules end to end: a copy of build/lumivant in a bin/ folder of its own finds
// its modules in lib/lumivant/ beside it, and without them goes on without what they do.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/pty_session.h"
#include "e2e/scratch_files.h"

namespace lumivant::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = LUMIVANT_BINARY;
const std::string kBuildModules = std::string(LUMIVANT_BINARY_DIR) + "/modules";
const std::string kWorkedChart = "d50\r1.8\r22\r120\r";

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program installed under a prefix of the test's own, with the modules named.
struct Installation {
  explicit Installation(std::initializer_list<const char*> modules) {
    fs::create_directories(prefix.path + "/bin");
    fs::copy_file(kProgram, program);
    fs::create_directories(module_folder);
    for (const char* module : modules) {
      fs::copy_file(kBuildModules + "/" + module, module_folder + "/" + module);
    }
  }
  TemporaryDirectory prefix;
  std::string program = prefix.path + "/bin/lumivant";
  std::string module_folder = prefix.path + "/" + LUMIVANT_MODULE_LIBDIR + "/lumivant";
};

TEST(ModuleTest, InstalledProgramFindsItsModulesBesideItsBinFolder) {
  Installation installed({"picture.so", "cups.so"});
  const std::string from_build = installed.prefix.path + "/build.png";
  const std::string from_installed = installed.prefix.path + "/installed.png";
  ASSERT_EQ(WEXITSTATUS(RunWithoutTerminal(kProgram, {"--title-png", from_build}).wait_status), 0);
  const CapturedRun run = RunWithoutTerminal(installed.program, {"--title-png", from_installed});
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 0) << run.standard_error;
  EXPECT_EQ(FileBytes(from_installed), FileBytes(from_build));
}

TEST(ModuleTest, WithoutThePictureModuleTheTitlePngFailsNamingIt) {
  Installation installed({});
  const std::string png = installed.prefix.path + "/title.png";
  const CapturedRun run = RunWithoutTerminal(installed.program, {"--title-png", png});
  EXPECT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(WEXITSTATUS(run.wait_status), 1);
  EXPECT_EQ(run.standard_output, "");
  EXPECT_EQ(run.standard_error,
            "lumivant: cannot write \"" + png +
                "\": the picture module cannot be loaded: " + installed.module_folder +
                "/picture.so: cannot open shared object file: No such file "
                "or directory\n");
  EXPECT_FALSE(fs::exists(png));
}

// The title is skipped as on a terminal without colours (nothing asked of the terminal), and a
// print queue is a printer that cannot be reached: the chart is abandoned to the notice, and the
// reason told at the end names the module.
TEST(ModuleTest, WithoutModulesTheTitleIsSkippedAndAPrintQueueCannotBeReached) {
  Installation installed({});
  SessionOptions options;
  options.printer_path = "cups:Chart";
  PtySession session(installed.program, options);
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
  EXPECT_EQ(session.output().find("**press any key**"), std::string::npos);
  EXPECT_EQ(session.output().find("\033[c"), std::string::npos);
  session.Type(" " + kWorkedChart);
  ASSERT_TRUE(session.WaitForText("(R)eturn to main menu"));
  session.Type("p");
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
  session.Type(" q");
  const auto status = session.WaitForExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  const std::string told =
      "lumivant: printer cups:Chart: Device timeout (the print-queue module "
      "cannot be loaded: " +
      installed.module_folder +
      "/cups.so: cannot open shared object file: No such file or "
      "directory), 1 time\r\n";
  const std::string& output = session.output();
  ASSERT_GE(output.size(), told.size());
  EXPECT_EQ(output.substr(output.size() - told.size()), told);
}

// Typed ahead, the picture waits to be needed; when a byte that is no key leaves the title on
// and the module then does not load, the title's texts stand alone, and a key goes on.
TEST(ModuleTest, ModuleMissingWhenTheTitleIsDrawnAfterAllLeavesItsTexts) {
  Installation installed({});
  PtySession session(installed.program);
  session.SendBytes("\xff");  // refused with a beep, before the program has even started
  ASSERT_TRUE(session.WaitForText("**press any key**")) << session.output();
  EXPECT_EQ(session.output().find("\033[c"), std::string::npos);
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("LUMIVANT Ver. 1.0"));
}

}  // namespace
}  // namespace lumivant::e2e
