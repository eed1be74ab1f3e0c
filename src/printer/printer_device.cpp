#include "printer/printer_device.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "console/error.h"
#include "printer/abort_flag_on_signal.h"
#include "printer/pipe_write.h"

namespace lumivant {

namespace {

constexpr const char* kDefaultPath = "/dev/lp0";

// A device that keeps accepting nothing without reporting why is treated as not ready rather
// than asked again and again.
constexpr int kZeroReplyLimit = 3;

// A printer that another program holds is waited for this long: the other program may just be
// finishing its printout.
constexpr std::chrono::milliseconds kLockWaitLimit{3000};

// The answer of a parallel port to the status request, for a write the driver failed with EIO.
// Out of paper is looked at first: a printer without paper usually also drops its select line
// and raises its error line.
int CodeFromPortStatus(int status) {
  if ((status & LP_POUTPA) != 0) return kOutOfPaper;
  if ((status & LP_PSELECD) == 0) return kDeviceTimeout;  // off line: not ready
  // The error line (active low), or no reason shown at all: a write fault either way.
  return kDeviceFault;
}

// Whether a path is in the device directory, however it is written ("/dev/lp0",
// "/dev/../dev/lp9", "//dev/usb/lp0"). `error` tells when a relative path cannot be made
// absolute (the working folder has been removed).
bool NamesADevice(const std::string& path, std::error_code& error) {
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return false;
  const std::filesystem::path normal = absolute.lexically_normal();
  auto part = normal.begin();
  return part != normal.end() && ++part != normal.end() && *part == "dev";
}

// The folder that a path's last part is looked up in, opened for the lookup, with what the
// folder says about sharing. In a sticky folder that others may write (the system's temporary
// folder), anyone can put a name there first: a link or a file there is taken only from this
// user or from the folder's owner, as the kernel's link and file protections do when they are
// on (links in folders that every user may write; files and named pipes in those the group may
// write too). A path that ends in a slash, ".", or ".." has no such last part.
class PathFolder {
 public:
  explicit PathFolder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name_.empty() || name_ == "." || name_ == "..") {
      name_ = path;
      return;
    }
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_number_ = errno;
      return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return;
    owner_ = info.st_uid;
    const bool sticky = (info.st_mode & S_ISVTX) != 0;
    guards_links_ = sticky && (info.st_mode & S_IWOTH) != 0;
    guards_files_ = sticky && (info.st_mode & (S_IWOTH | S_IWGRP)) != 0;
  }
  ~PathFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  PathFolder(const PathFolder&) = delete;
  PathFolder& operator=(const PathFolder&) = delete;

  // 0, or why the folder could not be opened.
  int error_number() const { return error_number_; }
  int fd() const { return fd_ < 0 ? AT_FDCWD : fd_; }
  const std::string& name() const { return name_; }
  bool guards_links() const { return guards_links_; }
  bool guards_files() const { return guards_files_; }
  // Whether something owned by `owner` is taken from this folder.
  bool Trusts(uid_t owner) const { return owner == ::geteuid() || owner == owner_; }

 private:
  int fd_ = -1;
  int error_number_ = 0;
  std::string name_;
  uid_t owner_ = 0;
  bool guards_links_ = false;
  bool guards_files_ = false;
};

constexpr const char* kAnotherUsersName = "made by another user in a folder that others may write";

int RetryOnInterrupt(auto call) {
  int result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

bool IsNamedPipe(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// The exclusive lock, waited for up to `limit`; 0 or the errno of the last attempt. The waits
// grow from 5 ms to 100 ms: a printout that is just ending is noticed soon, a long one costs
// few attempts.
int LockWithin(int fd, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::chrono::milliseconds pause{5};
  for (;;) {
    if (RetryOnInterrupt([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return 0;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return errno;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
}

class DriverAbortFlag final : public PortAbortFlag {
 public:
  std::optional<bool> Get(int fd) override {
    int flags = 0;
    if (::ioctl(fd, LPGETFLAGS, &flags) != 0) return std::nullopt;
    return (flags & LP_ABORT) != 0;
  }
  bool Set(int fd, bool on) override { return ::ioctl(fd, LPABORT, on ? 1 : 0) == 0; }
};

}  // namespace

PortAbortFlag& PortAbortFlag::OfDriver() {
  static DriverAbortFlag driver;
  return driver;
}

int PrinterErrorCode(int error_number, bool during_open, const int* status) {
  switch (error_number) {
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case ENODEV:
    case ENXIO:
    case EFBIG:
      return kDeviceUnavailable;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:  // a port driver that allows one writer at a time
      return kPermissionDenied;
    case EAGAIN:  // EWOULDBLOCK: on open or lock, the printer is held elsewhere
      return during_open ? kPermissionDenied : kDeviceTimeout;
    case ETIMEDOUT:
      return kDeviceTimeout;
    case ENOSPC:
    case EDQUOT:  // a spool file that cannot grow: paper to be put in by the user
      return kOutOfPaper;
    case EPIPE:  // the reader of a pipe has gone
      return kDeviceFault;
    case EIO:
      return status != nullptr ? CodeFromPortStatus(*status) : kDeviceFault;
    default:
      return during_open ? kDeviceUnavailable : kDeviceIoError;
  }
}

std::string PrinterDevice::PathFromEnvironment() {
  const char* path = std::getenv("LUMIVANT_PRINTER");
  return path != nullptr && *path != '\0' ? path : kDefaultPath;
}

PrinterDevice::~PrinterDevice() {
  Close();
}

void PrinterDevice::Close() {
  if (fd_ < 0) return;
  Unlock();
  ::close(fd_);
  fd_ = -1;
}

void PrinterDevice::EndPrintout() {
  Unlock();
}

Error PrinterDevice::Failure(int code, const std::string& cause) const {
  return Error(code, "printer " + path_, cause);
}

void PrinterDevice::Open() {
  if (fd_ < 0) OpenPath();
  if (!locked_) Lock();
}

int PrinterDevice::OpenInFolder() const {
  // Opened without waiting: a named pipe without a reader, or a port that waits for its
  // printer, would otherwise hang the program before it could tell the user anything.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  const PathFolder folder(path_);
  if (folder.error_number() != 0) {
    throw Failure(PrinterErrorCode(folder.error_number(), true),
                  std::strerror(folder.error_number()));
  }
  const char* name = folder.name().c_str();
  // In a guarded folder the last part is opened as itself, not through a link, so that what
  // was opened is what is judged below.
  const int no_follow = folder.guards_files() ? O_NOFOLLOW : 0;
  int fd = RetryOnInterrupt([&] { return ::openat(folder.fd(), name, kFlags | no_follow); });
  bool through_link = false;
  if (fd < 0 && errno == ELOOP && no_follow != 0) {
    struct stat link {};
    if (::fstatat(folder.fd(), name, &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode)) {
      if (folder.guards_links() && !folder.Trusts(link.st_uid)) {
        throw Failure(kDeviceUnavailable, std::string("a link ") + kAnotherUsersName);
      }
      // Only its owner may replace a link in a sticky folder: it stays the one judged.
      through_link = true;
      fd = RetryOnInterrupt([&] { return ::openat(folder.fd(), name, kFlags); });
    } else {
      errno = ELOOP;
    }
  }
  // A spool file not there yet is made, in a directory that is; O_EXCL so that a dangling
  // symbolic link is not followed to make a file elsewhere. Device nodes are never made.
  if (fd < 0 && errno == ENOENT) {
    std::error_code error;
    const bool device = NamesADevice(path_, error);
    if (error) throw Failure(kDeviceUnavailable, "the working folder: " + error.message());
    if (!device) {
      fd = RetryOnInterrupt(
          [&] { return ::openat(folder.fd(), name, kFlags | O_CREAT | O_EXCL, 0666); });
    }
  }
  const int error_number = errno;
  // A file or named pipe that another user put there first is refused, whether it could be
  // opened or not (a named pipe without a reader cannot).
  if (folder.guards_files() && !through_link) {
    struct stat info {};
    const int found =
        fd >= 0 ? ::fstat(fd, &info) : ::fstatat(folder.fd(), name, &info, AT_SYMLINK_NOFOLLOW);
    if (found == 0 && (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) &&
        !folder.Trusts(info.st_uid)) {
      if (fd >= 0) ::close(fd);
      throw Failure(
          kDeviceUnavailable,
          std::string(S_ISFIFO(info.st_mode) ? "a named pipe " : "a file ") + kAnotherUsersName);
    }
  }
  if (fd < 0 && error_number == ENXIO && IsNamedPipe(path_)) {
    throw Failure(kDeviceTimeout, "no program reads it");  // as a printer switched off
  }
  if (fd < 0) throw Failure(PrinterErrorCode(error_number, true), std::strerror(error_number));
  return fd;
}

void PrinterDevice::OpenPath() {
  const int fd = OpenInFolder();
  const auto fail = [this, fd](int code, const std::string& cause) {
    ::close(fd);
    throw Failure(code, cause);
  };

  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(PrinterErrorCode(errno, true), std::strerror(errno));
  // A socket is no printer, and a block device is a disk.
  if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    fail(kDeviceUnavailable, "neither a file, a character device nor a named pipe");
  }
  is_device_ = S_ISCHR(info.st_mode);
  is_pipe_ = S_ISFIFO(info.st_mode);
  if (is_pipe_) {
    // Written without blocking, so that a reader that stops reading is noticed in time.
    IgnoreBrokenPipeSignal();
  } else {
    // Writes wait for the printer, as a printer is written; a busy port is not an error.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      fail(PrinterErrorCode(errno, true), std::strerror(errno));
    }
  }
  fd_ = fd;
}

void PrinterDevice::Lock() {
  if (const int error_number = LockWithin(fd_, kLockWaitLimit); error_number != 0) {
    throw Failure(PrinterErrorCode(error_number, true), error_number == EWOULDBLOCK
                                                            ? "held by another program"
                                                            : std::strerror(error_number));
  }
  locked_ = true;
  // A device that knows no abort flag (a terminal, /dev/null) is written as it is.
  if (!is_device_) return;
  const std::optional<bool> found = abort_flag_.Get(fd_);
  if (found.value_or(false)) return;
  PutBackOnSignal(abort_flag_, fd_, false);
  if (abort_flag_.Set(fd_, true)) {
    abort_flag_found_ = false;
  } else {
    StopPuttingBackOnSignal();
  }
}

void PrinterDevice::Unlock() {
  if (!locked_) return;
  if (abort_flag_found_) {
    abort_flag_.Set(fd_, *abort_flag_found_);
    StopPuttingBackOnSignal();
  }
  abort_flag_found_.reset();
  ::flock(fd_, LOCK_UN);
  locked_ = false;
}

void PrinterDevice::Write(std::uint8_t byte) {
  // After the device went away, the next byte opens it afresh; after a printout ended, the
  // next takes the lock again.
  if (fd_ < 0 || !locked_) Open();
  if (is_pipe_) {
    WritePipe(byte);
    return;
  }

  const std::uint8_t* data = &byte;
  std::size_t left = 1;
  int zero_replies = 0;
  while (left > 0) {
    const ssize_t written = ::write(fd_, data, left);
    if (written > 0) {
      data += written;
      left -= static_cast<std::size_t>(written);
      zero_replies = 0;
      continue;
    }
    if (written == 0) {
      if (++zero_replies < kZeroReplyLimit) continue;
      throw Failure(kDeviceTimeout, "it takes no more characters");
    }
    const int error_number = errno;
    if (error_number == EINTR) continue;

    int status = 0;
    const bool has_status =
        error_number == EIO && is_device_ && ::ioctl(fd_, LPGETSTATUS, &status) == 0;
    const int code = PrinterErrorCode(error_number, false, has_status ? &status : nullptr);
    if (code == kDeviceUnavailable) Close();
    throw Failure(code, std::strerror(error_number));
  }
}

void PrinterDevice::WritePipe(std::uint8_t byte) {
  const int error_number = WriteToPipe(fd_, byte, kPipeTimeLimit);
  if (error_number == 0) return;
  if (error_number == ETIMEDOUT) {
    throw Failure(kDeviceFault, "its reader has taken nothing for " +
                                    std::to_string(kPipeTimeLimit.count()) + " s");
  }
  // The reader has gone: a reader that comes later opens the pipe afresh.
  if (error_number == EPIPE) Close();
  throw Failure(PrinterErrorCode(error_number, false),
                error_number == EPIPE ? "its reader has gone" : std::strerror(error_number));
}

}  // namespace lumivant
