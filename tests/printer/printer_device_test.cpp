#include "printer/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/error.h"
#include "console/output.h"
#include "console/printer.h"
#include "console/screen.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

namespace fs = std::filesystem;

using testing::RaisedCode;

class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (fs::temp_directory_path() / "lumivant-printer-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// Sets or removes the variable for the life of the object, and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A private node for a system character device (1,3 is the null device, 1,7 the full one), so
// that the lock the printer takes is not on the node every program shares, and no test's
// printer is ever a system path. Empty where nodes cannot be made (only root can make them).
std::string CharacterDeviceNode(const TemporaryDirectory& directory, const char* system_path) {
  struct stat info {};
  if (::stat(system_path, &info) != 0 || !S_ISCHR(info.st_mode)) return "";
  const fs::path node = directory.path() / fs::path(system_path).filename();
  if (::mknod(node.c_str(), S_IFCHR | 0600, info.st_rdev) != 0) return "";
  return node.string();
}

constexpr char kNoDeviceNode[] = "device nodes of the test's own can only be made as root";

struct ErrnoCase {
  const char* name;
  int error_number;
  bool during_open;
  std::optional<int> status;
  int code;
};

TEST(PrinterErrorCodeTest, MapsEachSystemErrorToItsPrinterCode) {
  constexpr int kReady = LP_PSELECD | LP_PERRORP;  // on line, no error, paper in
  const ErrnoCase cases[] = {
      // The printer cannot be reached at all.
      {"ENOENT", ENOENT, true, {}, kDeviceUnavailable},
      {"ENOTDIR", ENOTDIR, true, {}, kDeviceUnavailable},
      {"EISDIR", EISDIR, true, {}, kDeviceUnavailable},
      {"ELOOP", ELOOP, true, {}, kDeviceUnavailable},
      {"ENAMETOOLONG", ENAMETOOLONG, true, {}, kDeviceUnavailable},
      {"ENODEV on open", ENODEV, true, {}, kDeviceUnavailable},
      {"ENXIO on open", ENXIO, true, {}, kDeviceUnavailable},
      {"ENODEV on write (unplugged)", ENODEV, false, {}, kDeviceUnavailable},
      {"ENXIO on write", ENXIO, false, {}, kDeviceUnavailable},
      {"EFBIG on write", EFBIG, false, {}, kDeviceUnavailable},
      {"EMFILE on open", EMFILE, true, {}, kDeviceUnavailable},
      // Refused: permissions, locks, a port with another writer.
      {"EACCES", EACCES, true, {}, kPermissionDenied},
      {"EPERM", EPERM, true, {}, kPermissionDenied},
      {"EROFS", EROFS, true, {}, kPermissionDenied},
      {"EBUSY", EBUSY, true, {}, kPermissionDenied},
      {"EWOULDBLOCK on lock", EWOULDBLOCK, true, {}, kPermissionDenied},
      {"EACCES on write", EACCES, false, {}, kPermissionDenied},
      // Not ready.
      {"EAGAIN on write", EAGAIN, false, {}, kDeviceTimeout},
      {"ETIMEDOUT on write", ETIMEDOUT, false, {}, kDeviceTimeout},
      {"ETIMEDOUT on open", ETIMEDOUT, true, {}, kDeviceTimeout},
      // Out of paper: the driver's report, a full disk under a spool file.
      {"ENOSPC on write", ENOSPC, false, {}, kOutOfPaper},
      {"ENOSPC on open", ENOSPC, true, {}, kOutOfPaper},
      {"EDQUOT on write", EDQUOT, false, {}, kOutOfPaper},
      // EIO, refined by the port status where the device answers.
      {"EIO without status", EIO, false, {}, kDeviceFault},
      {"EIO on open", EIO, true, {}, kDeviceFault},
      {"EIO paper out", EIO, false, kReady | LP_POUTPA, kOutOfPaper},
      {"EIO paper out, off line, error", EIO, false, LP_POUTPA, kOutOfPaper},
      {"EIO off line", EIO, false, LP_PERRORP, kDeviceTimeout},
      {"EIO off line with error", EIO, false, 0, kDeviceTimeout},
      {"EIO error line low", EIO, false, LP_PSELECD, kDeviceFault},
      {"EIO status shows nothing", EIO, false, kReady, kDeviceFault},
      {"EIO busy and acknowledging bits ignored", EIO, false, LP_PSELECD | LP_PBUSY | LP_PACK,
       kDeviceFault},
      // The reader of a pipe has gone.
      {"EPIPE on write", EPIPE, false, {}, kDeviceFault},
      // Everything else.
      {"EINVAL on write", EINVAL, false, {}, kDeviceIoError},
      {"EBADF on write", EBADF, false, {}, kDeviceIoError},
      {"EFAULT on write", EFAULT, false, {}, kDeviceIoError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int* status = c.status ? &*c.status : nullptr;
    EXPECT_EQ(PrinterErrorCode(c.error_number, c.during_open, status), c.code);
  }
}

TEST(PrinterDeviceTest, PathComesFromTheEnvironmentWithTheFirstPortAsDefault) {
  {
    ScopedEnvironment environment("LUMIVANT_PRINTER", "/tmp/spool.prn");
    EXPECT_EQ(PrinterDevice::PathFromEnvironment(), "/tmp/spool.prn");
  }
  {
    ScopedEnvironment environment("LUMIVANT_PRINTER", nullptr);
    EXPECT_EQ(PrinterDevice::PathFromEnvironment(), "/dev/lp0");
  }
  {
    // An empty value names no file; it counts as unset.
    ScopedEnvironment environment("LUMIVANT_PRINTER", "");
    EXPECT_EQ(PrinterDevice::PathFromEnvironment(), "/dev/lp0");
  }
}

TEST(PrinterDeviceTest, PathsThatAreNoPrinterAreUnavailable) {
  TemporaryDirectory directory;
  WriteFile(directory.path() / "plain", "x");
  const fs::path socket_path = directory.path() / "socket";
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    fs::path path;
  } cases[] = {
      {"missing directory", directory.path() / "missing" / "printer"},
      {"a directory", directory.path()},
      {"below a regular file", directory.path() / "plain" / "printer"},
      {"a socket", socket_path},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterDevice printer(c.path.string());
    EXPECT_EQ(RaisedCode([&] { printer.Open(); }), kDeviceUnavailable);
  }
  // Nothing was created by trying.
  EXPECT_FALSE(fs::exists(directory.path() / "missing"));
  ::close(socket_fd);
}

// A spool file the user may not write is refused with a message that names the problem once.
// As root, who may write any file, the attempt is made by a child that has given up root.
TEST(PrinterDeviceTest, FileTheUserMayNotWriteIsRefusedWithTheCauseNamedOnce) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "not-mine.prn";
  WriteFile(spool, "");
  const bool as_root = ::geteuid() == 0;
  fs::permissions(directory.path(), fs::perms(0755));
  fs::permissions(spool, as_root ? fs::perms(0600) : fs::perms::none);
  const auto attempt = [&spool] {
    PrinterDevice printer(spool.string());
    try {
      printer.Open();
      return std::string("opened");
    } catch (const Error& error) {
      return std::to_string(error.code()) + " " + error.Reason();
    }
  };
  std::string told;
  if (!as_root) {
    told = attempt();
  } else {
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      constexpr uid_t kNobody = 65534;
      const std::string result = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0
                                     ? attempt()
                                     : std::string("could not give up root");
      const ssize_t written = ::write(channel[1], result.data(), result.size());
      ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    char buffer[512];
    ssize_t count;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0) {
      told.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  EXPECT_EQ(told, std::to_string(kPermissionDenied) + " printer " + spool.string() +
                      ": Permission denied");
}

TEST(PrinterDeviceTest, MissingSpoolFileIsMadeWhenOpenedButNoDeviceNodeIs) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "printout.txt";
  const mode_t umask_before = ::umask(027);
  {
    PrinterDevice printer(spool.string());
    EXPECT_FALSE(fs::exists(spool));  // nothing until the first character
    printer.Write('A');
    printer.Write('\n');
  }
  ::umask(umask_before);
  EXPECT_EQ(ReadFile(spool), "A\n");
  struct stat info {};
  ASSERT_EQ(::stat(spool.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // 0666 less the umask
  {
    PrinterDevice printer(spool.string());
    printer.Write('B');
  }
  EXPECT_EQ(ReadFile(spool), "A\nB");

  // A dangling link is not followed to make a file where it points.
  const fs::path target = directory.path() / "elsewhere";
  fs::create_symlink(target, directory.path() / "link");
  PrinterDevice linked((directory.path() / "link").string());
  EXPECT_EQ(RaisedCode([&] { linked.Open(); }), kDeviceUnavailable);
  EXPECT_FALSE(fs::exists(target));

  for (const char* device : {"/dev/lumivant-no-such-printer", "/dev/../dev/lumivant-no-such-lp",
                             "//dev/lumivant-no-such-lp"}) {
    SCOPED_TRACE(device);
    PrinterDevice printer(device);
    EXPECT_EQ(RaisedCode([&] { printer.Open(); }), kDeviceUnavailable);
    EXPECT_FALSE(fs::exists(device));
  }
}

// A relative spool path whose working folder has been removed cannot be made absolute: that
// printer cannot be opened, as any other path that leads nowhere.
TEST(PrinterDeviceTest, RelativePathAfterTheWorkingFolderWasRemovedIsUnavailable) {
  TemporaryDirectory directory;
  const int working_folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(working_folder, 0);
  const fs::path removed = directory.path() / "removed";
  fs::create_directory(removed);
  ASSERT_EQ(::chdir(removed.c_str()), 0);
  fs::remove(removed);
  std::string told;
  {
    PrinterDevice printer("printout.txt");
    try {
      printer.Write('A');
      told = "printed";
    } catch (const Error& error) {
      told = std::to_string(error.code()) + " " + error.Reason();
    }
  }
  ASSERT_EQ(::fchdir(working_folder), 0);
  ::close(working_folder);
  EXPECT_EQ(told, std::to_string(kDeviceUnavailable) +
                      " printer printout.txt: Device unavailable (the working folder: No such "
                      "file or directory)");
}

// In a sticky folder that others may write, as the system's temporary folder, anyone may put a
// name first where this user will print. A link there is followed only when this user or the
// folder's owner made it (others' links only count in folders all users may write); a file or
// a named pipe is taken only from them too. Devices, and folders without the sticky bit, are
// taken as ever. Made as root, who can give a name to another user.
TEST(PrinterDeviceTest, InASharedFolderOnlyTheUsersOwnOrTheFolderOwnersNamesArePrintedTo) {
  if (::geteuid() != 0) GTEST_SKIP() << "names of other users can only be made as root";
  constexpr uid_t kMe = 0;
  constexpr uid_t kFolderOwner = 65534;
  constexpr uid_t kAnother = 65533;
  enum class Kind { File, Link, Pipe, PipeWithoutReader, Device };
  const struct {
    const char* what;
    mode_t folder_mode;
    Kind kind;
    uid_t owner;
    bool taken;
  } cases[] = {
      {"another's file in a sticky folder all may write", 01777, Kind::File, kAnother, false},
      {"another's link in a sticky folder all may write", 01777, Kind::Link, kAnother, false},
      {"another's named pipe with a reader", 01777, Kind::Pipe, kAnother, false},
      {"another's named pipe without a reader", 01777, Kind::PipeWithoutReader, kAnother, false},
      {"another's file in a sticky folder the group may write", 01770, Kind::File, kAnother, false},
      {"another's link in a sticky folder only the group may write", 01770, Kind::Link, kAnother,
       true},
      {"my own file", 01777, Kind::File, kMe, true},
      {"my own link", 01777, Kind::Link, kMe, true},
      {"my own named pipe", 01777, Kind::Pipe, kMe, true},
      {"the folder owner's file", 01777, Kind::File, kFolderOwner, true},
      {"the folder owner's link", 01777, Kind::Link, kFolderOwner, true},
      {"another's device", 01777, Kind::Device, kAnother, true},
      {"another's file in a folder without the sticky bit", 0777, Kind::File, kAnother, true},
      {"another's link in a folder without the sticky bit", 0777, Kind::Link, kAnother, true},
      {"another's file in a sticky folder only its owner may write", 01755, Kind::File, kAnother,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory directory;
    const fs::path folder = directory.path() / "shared";
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), kFolderOwner, kFolderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folder_mode), 0);
    const fs::path spool = folder / "printout.prn";
    const fs::path target = directory.path() / "target";  // where a link points
    int reader = -1;
    switch (c.kind) {
      case Kind::File:
        WriteFile(spool, "old");
        break;
      case Kind::Link:
        WriteFile(target, "old");
        fs::create_symlink(target, spool);
        break;
      case Kind::Pipe:
      case Kind::PipeWithoutReader:
        ASSERT_EQ(::mkfifo(spool.c_str(), 0666), 0);
        if (c.kind == Kind::Pipe) reader = ::open(spool.c_str(), O_RDONLY | O_NONBLOCK);
        break;
      case Kind::Device: {
        struct stat null_device {};
        ASSERT_EQ(::stat("/dev/null", &null_device), 0);
        ASSERT_EQ(::mknod(spool.c_str(), S_IFCHR | 0666, null_device.st_rdev), 0);
        break;
      }
    }
    ASSERT_EQ(::lchown(spool.c_str(), c.owner, c.owner), 0);

    std::string told = "printed";
    {
      PrinterDevice printer(spool.string());
      try {
        printer.Write('A');
      } catch (const Error& error) {
        told = std::to_string(error.code()) + " " + error.Reason();
      }
    }
    if (c.taken) {
      EXPECT_EQ(told, "printed");
    } else {
      const std::string what = c.kind == Kind::Link   ? "a link"
                               : c.kind == Kind::File ? "a file"
                                                      : "a named pipe";
      EXPECT_EQ(told, std::to_string(kDeviceUnavailable) + " printer " + spool.string() +
                          ": Device unavailable (" + what +
                          " made by another user in a folder that others may write)");
    }
    // Where the printout went, or that nothing was received.
    switch (c.kind) {
      case Kind::File:
        EXPECT_EQ(ReadFile(spool), c.taken ? "oldA" : "old");
        break;
      case Kind::Link:
        EXPECT_EQ(ReadFile(target), c.taken ? "oldA" : "old");
        EXPECT_TRUE(fs::is_symlink(spool));
        break;
      case Kind::Pipe: {
        ASSERT_GE(reader, 0);
        char received[8];
        const ssize_t count = ::read(reader, received, sizeof received);
        EXPECT_EQ(count > 0 ? std::string(received, static_cast<std::size_t>(count)) : "",
                  c.taken ? "A" : "");
        ::close(reader);
        break;
      }
      case Kind::PipeWithoutReader:
      case Kind::Device:
        break;
    }
  }
}

// What a reader of a named pipe has received so far.
std::string ReadAvailable(int reader) {
  std::string received;
  char buffer[256];
  ssize_t count;
  while ((count = ::read(reader, buffer, sizeof buffer)) > 0) {
    received.append(buffer, static_cast<std::size_t>(count));
  }
  return received;
}

TEST(PrinterDeviceTest, NamedPipeIsAPrinterWhileAProgramReadsIt) {
  TemporaryDirectory directory;
  const fs::path fifo = directory.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PrinterDevice printer(fifo.string());
  // No reader: not ready, as a printer switched off, and opening does not wait for one.
  EXPECT_EQ(RaisedCode([&] { printer.Open(); }), kDeviceTimeout);

  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string bytes("LENS\r\n\0\xff", 8);
  for (char c : bytes) printer.Write(static_cast<std::uint8_t>(c));
  EXPECT_EQ(ReadAvailable(reader), bytes);
  // It stays open from one printout to the next, as a device does.
  printer.EndPrintout();
  printer.Write('2');
  EXPECT_EQ(ReadAvailable(reader), "2");

  // The reader goes: a device fault, and after it the pipe is opened afresh.
  ::close(reader);
  EXPECT_EQ(RaisedCode([&] { printer.Write('3'); }), kDeviceFault);
  EXPECT_EQ(RaisedCode([&] { printer.Write('3'); }), kDeviceTimeout);
  reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  printer.Write('3');
  EXPECT_EQ(ReadAvailable(reader), "3");
  ::close(reader);
}

TEST(PrinterDeviceTest, SpoolFileIsAppendedToByteForByte) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "earlier job\r\n");
  const std::string bytes("LENS = 50 \r\n\0\x7f\xb0\xff", 17);
  {
    PrinterDevice printer(spool.string());
    printer.Open();
    for (char c : bytes) printer.Write(static_cast<std::uint8_t>(c));
    // Each byte is in the file once Write has returned.
    EXPECT_EQ(ReadFile(spool), "earlier job\r\n" + bytes);
  }
  EXPECT_EQ(ReadFile(spool), "earlier job\r\n" + bytes);
}

TEST(PrinterDeviceTest, WriteOpensAPrinterNotYetOpen) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "");
  PrinterDevice printer(spool.string());
  printer.Write('W');
  EXPECT_EQ(ReadFile(spool), "W");
  // Open again is harmless: the same descriptor, still locked.
  printer.Open();
  PrinterDevice other(spool.string());
  EXPECT_EQ(RaisedCode([&] { other.Open(); }), kPermissionDenied);
}

TEST(PrinterDeviceTest, PrinterStatementsReachTheSpoolFile) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "");
  PrinterDevice device(spool.string());
  PrinterStream printer(device);
  Screen screen;
  Output output(screen, printer);
  output.Print({{std::string(80, '-'), EndLine}});
  output.Print({{"", NextZone}, {2.8f, SameLine}, {"IN", EndLine}});
  EXPECT_EQ(ReadFile(spool),
            std::string(80, '-') + "\r\n\r\n" + std::string(14, ' ') + " 2.8 IN\r\n");
}

TEST(PrinterDeviceTest, CharacterDeviceIsWrittenDirectly) {
  TemporaryDirectory directory;
  const std::string node = CharacterDeviceNode(directory, "/dev/null");
  if (node.empty()) GTEST_SKIP() << kNoDeviceNode;
  PrinterDevice printer(node);
  printer.Open();
  EXPECT_EQ(RaisedCode([&] {
              for (char c : std::string("ABC\r\n")) printer.Write(static_cast<std::uint8_t>(c));
            }),
            std::nullopt);
}

// A printer port as the test wants its driver to answer, recording what it was asked to do.
class FakeAbortFlag final : public PortAbortFlag {
 public:
  // `reports`: what the driver says the flag is (nothing: it cannot say); `settable`: whether
  // it takes the request to change it.
  FakeAbortFlag(std::optional<bool> reports, bool settable)
      : reports_(reports), settable_(settable) {}
  std::optional<bool> Get(int) override { return reports_; }
  bool Set(int, bool on) override {
    calls_.push_back(on ? "set" : "clear");
    return settable_;
  }
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  std::optional<bool> reports_;
  bool settable_;
  std::vector<std::string> calls_;
};

TEST(PrinterDeviceTest, PrinterPortReportsPaperOutWhileHeldAndIsPutBackAsFound) {
  const struct {
    const char* what;
    std::optional<bool> reports;
    bool settable;
    std::vector<std::string> while_held;
    std::vector<std::string> after;  // the printout over
  } cases[] = {
      {"parallel port, flag off", false, true, {"set"}, {"set", "clear"}},
      {"parallel port, flag already on", true, true, {}, {}},
      {"USB printer: cannot say, put back to its default",
       std::nullopt,
       true,
       {"set"},
       {"set", "clear"}},
      {"a device that refuses the flag", std::nullopt, false, {"set"}, {"set"}},
  };
  TemporaryDirectory directory;
  const std::string node = CharacterDeviceNode(directory, "/dev/null");
  if (node.empty()) GTEST_SKIP() << kNoDeviceNode;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeAbortFlag flag(c.reports, c.settable);
    {
      PrinterDevice printer(node, flag);
      printer.Write('A');
      printer.Write('B');
      EXPECT_EQ(flag.calls(), c.while_held);
      // Only while a printout is in progress.
      printer.EndPrintout();
      EXPECT_EQ(flag.calls(), c.after);
    }
    EXPECT_EQ(flag.calls(), c.after);
  }

  // A spool file is no port: nothing is asked.
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "");
  FakeAbortFlag flag(false, true);
  {
    PrinterDevice printer(spool.string(), flag);
    printer.Write('S');
  }
  EXPECT_EQ(flag.calls(), std::vector<std::string>{});
  EXPECT_EQ(ReadFile(spool), "S");
}

// A terminal knows no abort flag and answers the drivers' requests with an error (as /dev/null
// does, above): it is printed to as before.
TEST(PrinterDeviceTest, PseudoTerminalThatRefusesTheAbortFlagIsStillPrintedTo) {
  // Raw, so that the bytes arrive at the master as sent.
  int master = -1;
  int slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  ASSERT_EQ(::openpty(&master, &slave, nullptr, &raw, nullptr), 0);
  const std::string slave_path = ::ttyname(slave);
  const std::string bytes = "LENS = 50 \r\n\x7f\xb0";
  {
    PrinterDevice printer(slave_path);
    EXPECT_EQ(RaisedCode([&] {
                for (char c : bytes) printer.Write(static_cast<std::uint8_t>(c));
              }),
              std::nullopt);
  }
  std::string received;
  char buffer[256];
  pollfd ready{master, POLLIN, 0};
  while (received.size() < bytes.size() && ::poll(&ready, 1, 1000) > 0) {
    const ssize_t count = ::read(master, buffer, sizeof buffer);
    if (count <= 0) break;
    received.append(buffer, static_cast<std::size_t>(count));
  }
  EXPECT_EQ(received, bytes);
  ::close(slave);
  ::close(master);
}

TEST(PrinterDeviceTest, FullDeviceIsOutOfPaperOnWrite) {
  TemporaryDirectory directory;
  const std::string node = CharacterDeviceNode(directory, "/dev/full");
  if (node.empty()) GTEST_SKIP() << kNoDeviceNode;
  PrinterDevice printer(node);
  EXPECT_EQ(RaisedCode([&] { printer.Open(); }), std::nullopt);
  EXPECT_EQ(RaisedCode([&] { printer.Write('A'); }), kOutOfPaper);
  // Still open: the same report again, as a printer still without paper gives.
  EXPECT_EQ(RaisedCode([&] { printer.Write('A'); }), kOutOfPaper);
}

TEST(PrinterDeviceTest, LockIsHeldOnlyWhileAPrintoutIsInProgress) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "");
  PrinterDevice first(spool.string());
  PrinterDevice second(spool.string());
  first.Write('1');
  EXPECT_EQ(RaisedCode([&] { second.Open(); }), kPermissionDenied);
  first.EndPrintout();
  second.Write('2');
  second.EndPrintout();
  // The next printout takes the lock again.
  first.Write('3');
  EXPECT_EQ(RaisedCode([&] { second.Write('4'); }), kPermissionDenied);
  EXPECT_EQ(ReadFile(spool), "123");
}

// A child process opens the file and holds an exclusive lock on it until the test closes the
// pipe it waits on.
class LockingChild {
 public:
  explicit LockingChild(const fs::path& path) {
    int ready[2];
    int release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_WRONLY);
      const char answer = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'E';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
      char ignored;
      while (::read(release[0], &ignored, 1) > 0) {
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char answer = 0;
    locked_ = ::read(ready[0], &answer, 1) == 1 && answer == 'L';
    ::close(ready[0]);
  }
  ~LockingChild() { Release(); }

  bool locked() const { return locked_; }

  void Release() {
    if (pid_ <= 0) return;
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

TEST(PrinterDeviceTest, FileLockedByAnotherProgramIsWaitedForThenASharingViolation) {
  TemporaryDirectory directory;
  const fs::path spool = directory.path() / "spool.prn";
  WriteFile(spool, "");
  LockingChild child(spool);
  ASSERT_TRUE(child.locked());

  PrinterDevice printer(spool.string());
  EXPECT_EQ(RaisedCode([&] { printer.Open(); }), kPermissionDenied);
  EXPECT_EQ(ReadFile(spool), "");

  // An attempt during which the other program lets go waits for it, and then prints.
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    child.Release();
  });
  EXPECT_EQ(RaisedCode([&] { printer.Write('P'); }), std::nullopt);
  other.join();
  EXPECT_EQ(ReadFile(spool), "P");
}

// The abort flag as the driver would be asked, told through a pipe: the process that is asked
// ends by the signal before the test could look at it.
class AbortFlagTold final : public PortAbortFlag {
 public:
  explicit AbortFlagTold(int fd) : fd_(fd) {}
  std::optional<bool> Get(int) override { return false; }
  bool Set(int, bool on) override {
    const char told = on ? 'S' : 'C';
    return ::write(fd_, &told, 1) == 1;
  }

 private:
  int fd_;
};

// A handler of the program's own, as the terminal installs one: it tells that it ran and then
// lets the signal end the program.
int g_own_handler_fd = -1;
void OwnHandler(int signal_number) {
  const char told = 'O';
  [[maybe_unused]] const ssize_t written = ::write(g_own_handler_fd, &told, 1);
  std::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// In a child process: the port printed to, then the signal; what the flag was asked and how the
// child ended.
std::pair<std::string, int> SignalWhilePrinting(const std::string& node, int signal_number,
                                                bool own_handler) {
  int told[2];
  if (::pipe(told) != 0) return {"pipe failed", 0};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(told[0]);
    if (own_handler) {
      g_own_handler_fd = told[1];
      std::signal(signal_number, OwnHandler);
    }
    AbortFlagTold flag(told[1]);
    PrinterDevice printer(node, flag);
    printer.Write('A');
    ::raise(signal_number);
    ::_exit(0);  // the signal did not end the child
  }
  ::close(told[1]);
  std::string calls;
  char c;
  while (::read(told[0], &c, 1) == 1) calls += c;
  ::close(told[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return {calls, WIFSIGNALED(status) ? WTERMSIG(status) : -WEXITSTATUS(status)};
}

TEST(PrinterDeviceTest, SignalThatEndsTheProgramPutsThePortFlagBackFirst) {
  TemporaryDirectory directory;
  const std::string node = CharacterDeviceNode(directory, "/dev/null");
  if (node.empty()) GTEST_SKIP() << kNoDeviceNode;
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    for (const bool own_handler : {false, true}) {
      SCOPED_TRACE(std::string(sigabbrev_np(signal_number)) +
                   (own_handler ? ", with a handler of the program's own" : ""));
      const auto [calls, ended_by] = SignalWhilePrinting(node, signal_number, own_handler);
      // Set for the printout, cleared by the signal, then the program's own handler.
      EXPECT_EQ(calls, own_handler ? "SCO" : "SC");
      EXPECT_EQ(ended_by, signal_number);
    }
  }
}

}  // namespace
}  // namespace lumivant
