/*
 * Writes small option files to a temporary folder, runs command lines against them and compares
 * status, standard output and standard error. The path goes into a DefaultsEnvironment that is
 * passed as an argument, so the tests set no environment variables. RunWithDefaults reads the file
 * and merges it into the command line, and its result is held against RunLine on a command line
 * without the file, or against exact message text. The function Defaults does the same for the
 * subcommand that reports which options are in effect. A Folder has to outlive the runs that use
 * its paths, because its destructor deletes them.
 */
#include "command_line/defaults_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line_run.h"
#include "cli/defaults_command.h"

namespace lumivant {
namespace {

// The defaults file as a subcommand's command line takes it: each file and command line gives
// what the same command line gives with the file's options written out; the lines a file
// cannot hold; where the file is looked for; what lumivant defaults says.

// A folder of the test's own, removed with what was put in it.
struct Folder {
  Folder() {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a pointer to a literal.
    char name[] = "/tmp/lumivant-defaults-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("no temporary folder");
    path = name;
  }
  ~Folder() {
    // With an error_code, remove_all reports failure through the argument. The throwing overload
    // could end the whole test program, since a destructor is noexcept by default.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  // A copy would hold the same path, and whichever object was destroyed first would delete the
  // folder under the other.
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Creates or overwrites a file and gives back its full path. The name may include a subfolder,
  // which must already exist because ofstream creates none.
  std::string Write(const std::string& name, const std::string& text) const {
    const std::string file = path + "/" + name;
    // Binary mode keeps CR LF and a missing last line end exactly as the case spells them. The
    // stream is a temporary, so it is flushed and closed at the end of this statement, before a
    // caller can read the file.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  std::string path;
};

// Leaves the other two variables unset, so the path given is the sole candidate. An empty path
// still counts as set, which differs from std::nullopt: the location cases expect
// "LUMIVANT_DEFAULTS is empty" for it.
DefaultsEnvironment NamingFile(const std::string& path) {
  return {.lumivant_defaults = path, .xdg_config_home = std::nullopt, .home = std::nullopt};
}

// The subcommand as the program runs it: the file's defaults read, then the command line with
// them.
SubcommandResult RunWithDefaults(const Arguments& words, const DefaultsEnvironment& environment) {
  const CommandLine line = ReadCommandLine(words);
  const Defaults defaults = ReadDefaults(line, environment);
  // A refused file ends the run before the subcommand starts, with status 2 and no standard
  // output. The refusal is passed on unchanged, so it must already carry the program name, the
  // path and the final line end that the tests compare.
  if (!defaults.refusal.empty()) return {2, "", defaults.refusal};
  MemoryPrinterPort unused;
  return RunSubcommand(WithDefaults(line, defaults.file),
                       [&](const std::optional<std::string>&) -> PrinterPort& { return unused; });
}

const std::string kCamera = "# my camera\nunit m\nsensor full-frame\nstops 3\nmarked\n";

// Here file is the text to be written, not a path, and words is the command line that runs with
// that text as its defaults.
struct WrittenOutCase {
  const char* what;
  std::string file;
  Arguments words;
  Arguments written_out;  // the same command line with the options it gets
};

// Comparing two runs keeps the subcommands' own output out of this test. For example, "  unit=cm
// # centimetres" followed by "coc .03" must act as "--unit cm --coc .03". An option on the command
// line displaces the file's option of the same name and also its rival: --feet displaces unit, and
// --coc and --sensor displace each other.
TEST(DefaultsFileTest, EachLineIsTheCommandLineWithTheOptionsWrittenOut) {
  // clang-format off
  const WrittenOutCase cases[] = {
      {"the file's options", kCamera,
       {"dof", "50", "1.8", "22", "3"},
       {"dof", "50", "1.8", "22", "3", "--unit", "m", "--sensor", "full-frame", "--stops", "3", "--marked"}},
      {"the command line's unit wins", kCamera,
       {"dof", "50", "1.8", "22", "10", "--unit", "ft"},
       {"dof", "50", "1.8", "22", "10", "--unit", "ft", "--sensor", "full-frame", "--stops", "3", "--marked"}},
      {"--feet replaces the file's unit", kCamera,
       {"dof", "50", "1.8", "22", "120", "--feet"},
       {"dof", "50", "1.8", "22", "120", "--feet", "--sensor", "full-frame", "--stops", "3", "--marked"}},
      {"--coc replaces the file's sensor", kCamera,
       {"dof", "50", "1.8", "22", "3", "--coc", "0.02"},
       {"dof", "50", "1.8", "22", "3", "--unit", "m", "--coc", "0.02", "--stops", "3", "--marked"}},
      {"--sensor replaces the file's coc", "coc 0.05\nthin-lens\n",
       {"aperture", "50", "60", "120", "--sensor", "m43"},
       {"aperture", "50", "60", "120", "--sensor", "m43", "--thin-lens"}},
      {"an option its subcommand does not take is left out", kCamera,
       {"aperture", "50", "2", "4"},
       {"aperture", "50", "2", "4", "--unit", "m", "--sensor", "full-frame", "--marked"}},
      {"a subcommand that takes none of them", kCamera,
       {"flash", "--film-speed", "100", "a:80:100"},
       {"flash", "--film-speed", "100", "a:80:100"}},
      {"the paper is for the card's picture", "paper letter\nunit m\n",
       {"card", "50", "2.8", "8", "1", "3", "--format", "svg"},
       {"card", "50", "2.8", "8", "1", "3", "--format", "svg", "--paper", "letter", "--unit", "m"}},
      {"and is left out of its text", "paper letter\nunit m\n",
       {"card", "50", "2.8", "8", "1", "3"},
       {"card", "50", "2.8", "8", "1", "3", "--unit", "m"}},
      {"--no-defaults", kCamera,
       {"dof", "50", "1.8", "22", "120", "--no-defaults"},
       {"dof", "50", "1.8", "22", "120"}},
      {"NAME=VALUE, blanks, comments after an option, CR LF line ends",
       "\r\n  unit=cm   # centimetres\r\n\tcoc .03\r\n#marked\r\n",
       {"stack", "50", "8", "100", "150"},
       {"stack", "50", "8", "100", "150", "--unit", "cm", "--coc", ".03"}},
      {"a file without its last line end", "thin-lens",
       {"dof", "50", "8", "8", "120"},
       {"dof", "50", "8", "8", "120", "--thin-lens"}},
      {"diffraction for the subcommands that warn of it", "diffraction\nunit m\n",
       {"aperture", "100", "0.3", "0.31"},
       {"aperture", "100", "0.3", "0.31", "--diffraction", "--unit", "m"}},
      {"an empty file", "",
       {"dof", "50", "8", "8", "120"},
       {"dof", "50", "8", "8", "120"}},
  };
  // clang-format on
  const Folder folder;
  for (const WrittenOutCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file. Opening it truncates it, so nothing of a longer earlier
    // case remains.
    const DefaultsEnvironment environment = NamingFile(folder.Write("defaults", c.file));
    const SubcommandResult with_file = RunWithDefaults(c.words, environment);
    const SubcommandResult written_out = RunLine(c.written_out);
    // The written-out run is the yardstick, so the test stops here if that run is refused;
    // comparing outputs would then prove nothing.
    ASSERT_EQ(written_out.status, 0) << written_out.standard_error;
    EXPECT_EQ(with_file.status, 0) << with_file.standard_error;
    EXPECT_EQ(with_file.standard_output, written_out.standard_output);
    EXPECT_EQ(with_file.standard_error, "");
  }
}

struct LineCase {
  std::string file;
  std::string message;  // after "lumivant dof: PATH:"
};

TEST(DefaultsFileTest, ALineThatCannotBeTakenIsRefusedWithItsFileAndNumber) {
  const std::string holds =
      " (a defaults file holds unit, coc, stops, marked, thin-lens, sensor, paper, diffraction)";
  // clang-format off
  const LineCase cases[] = {
      {"unit m\n\nformat csv\n", "3: option \"format\" cannot stand in a defaults file" + holds},
      {"# camera\nlens 50\n", "2: unknown option \"lens\"" + holds},
      {"--unit m\n", "1: \"--unit\": an option is written without its dashes in a defaults file"},
      {"unit\n", "1: option \"unit\" needs a value"},
      {"unit=\n", "1: unknown unit \"\" (in, ft, m, cm or mm, or inches, feet, metres ... in words)"},
      {"marked yes\n", "1: option \"marked\" takes no value"},
      {"marked=yes\n", "1: option \"marked\" takes no value"},
      {"sensor full frame\n", "1: unexpected \"frame\" after option \"sensor\""},
      {"unit=m cm\n", "1: unexpected \"cm\" after option \"unit\""},
      {"unit m\nstops 2\nunit cm\n", "3: option \"unit\" again (line 1)"},
      {"coc .03\nsensor m43\n", "2: options \"coc\" (line 1) and \"sensor\" cannot be given together"},
      {"stops 3\nunit furlong\n", "2: unknown unit \"furlong\" (in, ft, m, cm or mm, or inches, feet, metres ... in words)"},
      {"stops third\n", "1: --stops \"third\": not a number (Redo from start)"},
      {"coc -1\n", "1: --coc \"-1\": not above 0"},
      {"coc wide\n", "1: --coc \"wide\": not a number (Redo from start)"},
      {"sensor 35mm\n", "1: unknown sensor \"35mm\" (full-frame, aps-h, aps-c, aps-c-canon, m43, 1-inch, 44x33, 645, 6x6, 6x7, 4x5, or a frame WxH in millimetres)"},
      {"paper a5\n", "1: unknown paper \"a5\" (a4 or letter)"},
      {"unit m\x01\n", "1: unknown unit \"m\\x01\" (in, ft, m, cm or mm, or inches, feet, metres ... in words)"},
  };
  // clang-format on
  const Folder folder;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder.Write("defaults", c.file);
    // Whatever the subcommand, and whether or not it takes the option.
    for (const Arguments& words : {Arguments{"dof", "50", "1.8", "22", "120"},
                                   Arguments{"flash", "--film-speed", "100", "a:1:1"}}) {
      // flash takes none of these options, yet it must refuse the file too. This holds only while
      // the whole file is checked before the options a subcommand does not take are left out.
      const SubcommandResult result = RunWithDefaults(words, NamingFile(path));
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.standard_output, "");
      // For flash and the file "unit\n" this gives "lumivant flash: PATH:1: option "unit" needs a
      // value", where PATH is the full path that was written.
      EXPECT_EQ(result.standard_error,
                "lumivant " + words[0] + ": " + path + ":" + c.message + "\n");
    }
  }
}

TEST(DefaultsFileTest, AFileThatCannotBeReadIsRefusedAndAMissingOneHoldsNoDefaults) {
  const Folder folder;
  const std::string fifo = folder.path + "/pipe";
  // Without the pipe its path would merely be missing, and a missing file is accepted, so the case
  // below would fail for the wrong reason.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 70000 bytes is above the limit of 65536. The text is one long comment, so its size is the only
  // ground for refusing it.
  const std::string large = folder.Write("large", std::string(70000, '#'));
  const Arguments chart = {"dof", "50", "1.8", "22", "120"};
  struct UnreadableCase {
    std::string path;
    std::string message;
  };
  // A named pipe nobody writes to is refused at once rather than waited on.
  const UnreadableCase cases[] = {
      {folder.path, folder.path + ": Is a directory"},
      {fifo, fifo + ": not a regular file"},
      {large, large + ": larger than 64 KiB, not a defaults file"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.path);
    const SubcommandResult result = RunWithDefaults(chart, NamingFile(c.path));
    EXPECT_EQ(result.status, 2);
    // These messages have no line number, since the file is refused as a whole.
    EXPECT_EQ(result.standard_error, "lumivant dof: " + c.message + "\n");
  }
  // Unreadable for lack of permission, where the test does not run with every permission.
  const std::string locked = folder.Write("locked", "unit m\n");
  // The folder can still be removed afterwards, because deleting a file depends on the permissions
  // of its folder and not on its own.
  chmod(locked.c_str(), 0);
  // A superuser can read the file whatever its mode, so the check asks for actual access and skips
  // the case there.
  if (access(locked.c_str(), R_OK) != 0) {
    const SubcommandResult result = RunWithDefaults(chart, NamingFile(locked));
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.standard_error, "lumivant dof: " + locked + ": Permission denied\n");
  }
  // Missing, and on a path that cannot hold it.
  for (const std::string& missing : {folder.path + "/none", folder.path + "/no-folder/defaults",
                                     folder.Write("plain", "unit m\n") + "/defaults"}) {
    SCOPED_TRACE(missing);
    // The last path treats a plain file as a folder, which the system reports with a different
    // error from a missing name. Both must count as no file, with the same output as a run without
    // defaults.
    const SubcommandResult result = RunWithDefaults(chart, NamingFile(missing));
    EXPECT_EQ(result.status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, RunLine(chart).standard_output);
  }
}

TEST(DefaultsFileTest, TheFileIsFoundThroughTheEnvironment) {
  // The environments below are filled by position, in the order LUMIVANT_DEFAULTS,
  // XDG_CONFIG_HOME, HOME. An empty first value ends the search with no file, whereas an empty or
  // relative second value falls through to HOME.
  struct LocationCase {
    DefaultsEnvironment environment;
    std::optional<std::string> path;
    std::string reason;
  };
  // clang-format off
  const LocationCase cases[] = {
      {{"/etc/mine", "/xdg", "/home/me"}, "/etc/mine", "LUMIVANT_DEFAULTS"},
      {{"", "/xdg", "/home/me"}, std::nullopt, "LUMIVANT_DEFAULTS is empty"},
      {{std::nullopt, "/xdg", "/home/me"}, "/xdg/lumivant/defaults", "XDG_CONFIG_HOME"},
      {{std::nullopt, "", "/home/me"}, "/home/me/.config/lumivant/defaults", "HOME"},
      {{std::nullopt, std::nullopt, "/home/me"}, "/home/me/.config/lumivant/defaults", "HOME"},
      // A relative folder is no configuration folder.
      {{std::nullopt, "config", "/home/me"}, "/home/me/.config/lumivant/defaults", "HOME"},
      {{std::nullopt, std::nullopt, std::nullopt}, std::nullopt, "neither XDG_CONFIG_HOME nor HOME is set"},
      {{std::nullopt, std::nullopt, ""}, std::nullopt, "neither XDG_CONFIG_HOME nor HOME is set"},
  };
  // clang-format on
  for (const LocationCase& c : cases) {
    const DefaultsLocation location = LocateDefaultsFile(c.environment);
    // An expected std::nullopt matches only a location without a path; an empty path would not
    // equal it.
    EXPECT_EQ(location.path, c.path) << c.reason;
    EXPECT_EQ(location.reason, c.reason);
  }
  // And the file found there is the one read.
  const Folder folder;
  // Write cannot create this folder, so it has to exist before the next line.
  std::filesystem::create_directories(folder.path + "/lumivant");
  folder.Write("lumivant/defaults", "unit m\n");
  // The HOME folder does not exist, so the unit can come only from the file under XDG_CONFIG_HOME.
  const DefaultsEnvironment in_xdg = {std::nullopt, folder.path, "/nonexistent"};
  EXPECT_EQ(RunWithDefaults({"dof", "50", "1.8", "22", "3"}, in_xdg).standard_output,
            RunLine({"dof", "50", "1.8", "22", "3", "--unit", "m"}).standard_output);
}

// Hands the read result straight to the command without testing for a refusal, so
// RunDefaultsCommand itself has to report a bad file. Below this point the plain name Defaults
// means this function and hides the type that RunWithDefaults uses.
SubcommandResult Defaults(const Arguments& words, const DefaultsEnvironment& environment) {
  const CommandLine line = ReadCommandLine(words);
  return RunDefaultsCommand(line, ReadDefaults(line, environment));
}

TEST(DefaultsFileTest, LumivantDefaultsSaysWhereEachOptionComesFrom) {
  const Folder folder;
  const std::string path = folder.Write("defaults", kCamera);
  const SubcommandResult shown = Defaults({"defaults", "--coc", ".02"}, NamingFile(path));
  EXPECT_EQ(shown.status, 0) << shown.standard_error;
  EXPECT_EQ(shown.standard_output, "defaults file: " + path +
                                       " (LUMIVANT_DEFAULTS)\n"
                                       "options in effect:\n"
                                       "  unit m                  line 2\n"
                                       "  stops 3                 line 4\n"
                                       "  marked                  line 5\n"
                                       "  coc .02                 command line\n");
  // Only the folder is made, so the location is known but no file is there. The report then names
  // the path and says it is missing, with status left unchecked.
  std::filesystem::create_directories(folder.path + "/lumivant");
  EXPECT_EQ(Defaults({"defaults"}, {std::nullopt, folder.path, std::nullopt}).standard_output,
            "defaults file: " + folder.path +
                "/lumivant/defaults ($XDG_CONFIG_HOME/lumivant/defaults)\n"
                "  missing: no defaults\n"
                "no options in effect\n");
  EXPECT_EQ(Defaults({"defaults", "--no-defaults", "--marked"}, NamingFile(path)).standard_output,
            "defaults file: none (--no-defaults)\n"
            "options in effect:\n"
            "  marked                  command line\n");
  EXPECT_EQ(Defaults({"defaults"}, NamingFile("")).standard_output,
            "defaults file: none (LUMIVANT_DEFAULTS is empty)\nno options in effect\n");

  // Refused as the subcommands refuse: a bad file, a value, an option it does not take.
  const std::string bad = folder.Write("bad", "unit m\nstops 5\n");
  EXPECT_EQ(Defaults({"defaults"}, NamingFile(bad)).standard_error,
            "lumivant defaults: " + bad + ":2: --stops \"5\": not 1, 2 or 3\n");
  // One bad value, one option that cannot stand in a defaults file, and one stray word. The file
  // itself is good, so each refusal is due to the command line.
  for (const Arguments& words : std::vector<Arguments>{{"defaults", "--unit", "furlong"},
                                                       {"defaults", "--format", "csv"},
                                                       {"defaults", "now"}}) {
    const SubcommandResult refused = Defaults(words, NamingFile(path));
    EXPECT_EQ(refused.status, 2) << words.back();
    EXPECT_EQ(refused.standard_output, "");
    // The first line differs from case to case, so only the usage line that closes the message is
    // compared.
    EXPECT_TRUE(
        refused.standard_error.ends_with("\nusage: lumivant defaults [--no-defaults] "
                                         "[OPTION...]\n"))
        << refused.standard_error;
  }
  // Its help names every option a file may hold, from the table.
  const std::string help = Defaults({"defaults", "--help"}, NamingFile(bad)).standard_output;
  // The file named here is the refused one, so this also shows that help is printed in spite of
  // it. The names stand in the same order as in the refusals of unknown options.
  EXPECT_NE(help.find("Options it may hold: unit, coc, stops, marked, thin-lens, sensor, paper, diffraction."),
            std::string::npos)
      << help;
}

// A command line that cannot be read, or asks for help, reads no file: its own message or help
// comes first.
TEST(DefaultsFileTest, HelpAndRefusedCommandLinesReadNoFile) {
  const Folder folder;
  // This file would be refused for its unknown option, so a status of 0 below shows that its
  // content played no part.
  const DefaultsEnvironment bad = NamingFile(folder.Write("defaults", "lens 50\n"));
  EXPECT_EQ(RunWithDefaults({"dof", "--help"}, bad).status, 0);
  EXPECT_EQ(RunWithDefaults({"help", "dof"}, bad).status, 0);
  const SubcommandResult refused = RunWithDefaults({"dof", "--lens", "50"}, bad);
  EXPECT_EQ(refused.status, 2);
  // File and command line both hold the unknown option, and the wording tells them apart: the
  // command line's message quotes it with dashes, while the file's would begin with a path and
  // line number.
  EXPECT_TRUE(refused.standard_error.starts_with("lumivant dof: unknown option \"--lens\""))
      << refused.standard_error;
}

}  // namespace
}  // namespace lumivant
