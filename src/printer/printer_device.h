#pragma once

#include <optional>
#include <string>
#include <utility>

#include "console/error.h"
#include "console/printer.h"

namespace lumivant {

// The abort flag of a printer port (the parallel-port and USB printer drivers). A printer out
// of paper makes a write wait in the kernel until paper is back, with no way for the program to
// tell the user; with the flag set the write fails (ENOSPC) instead. The flag belongs to the
// device, not to the descriptor, and outlasts it.
class PortAbortFlag {
 public:
  virtual ~PortAbortFlag() = default;
  // Whether the flag is set, or nothing when the driver does not say (the USB printer driver
  // cannot, and a device that is no printer port does not know the request).
  virtual std::optional<bool> Get(int fd) = 0;
  // Sets or clears the flag; false when the device refuses.
  virtual bool Set(int fd, bool on) = 0;

  // The drivers' own requests (LPGETFLAGS, LPABORT).
  static PortAbortFlag& OfDriver();
};

// The real printer: the path in LUMIVANT_PRINTER, or /dev/lp0 (the first parallel port) when
// that is unset. A regular file is appended to (a spool file); a character device is written
// directly; a named pipe is written as a device once a program reads it (none reading: not
// ready; its reader gone: a device fault; a reader that takes nothing for a while: a device
// fault too); anything else (a socket, a block device) is refused as unavailable. A missing file
// in an existing directory is made as a spool file (mode 0666 less the umask) when it is opened;
// a missing path under /dev is never made and means no printer. In a sticky folder that all
// users may write (the system's temporary folder), a link, file or named pipe that another user
// made there is refused as unavailable: only this user's own, or the folder owner's, are
// printed to. The printer stays open once
// opened, but is locked (an exclusive lock) only while a printout is in progress: a printer that
// another program holds is waited for a few seconds and then is a sharing violation. While a
// printer port is locked its abort flag is set, so that paper-out is reported rather than waited
// out; the flag is put back as it was found when the printout ends, or when a signal ends the
// program (a port that cannot say is put back to its default, off).
class PrinterDevice final : public PrinterPort {
 public:
  explicit PrinterDevice(std::string path, PortAbortFlag& abort_flag = PortAbortFlag::OfDriver())
      : path_(std::move(path)), abort_flag_(abort_flag) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // LUMIVANT_PRINTER, or /dev/lp0.
  static std::string PathFromEnvironment();

  // Opens the printer if need be, and locks it for a printout.
  void Open() override;
  void Write(std::uint8_t byte) override;
  // Lets go of the lock (and of the port's abort flag) until the next printout.
  void EndPrintout() override;

 private:
  void OpenPath();
  // The path opened for writing, or made as a spool file; raises the printer error otherwise.
  int OpenInFolder() const;
  void Lock();
  void Unlock();
  void Close();
  void WritePipe(std::uint8_t byte);
  // The printer error `code` of this printer, with its cause in words.
  Error Failure(int code, const std::string& cause) const;

  std::string path_;
  PortAbortFlag& abort_flag_;
  int fd_ = -1;
  bool is_device_ = false;  // a character device, which may answer the status request
  bool is_pipe_ = false;    // a named pipe, written without blocking
  bool locked_ = false;     // a printout is in progress
  // The abort flag to put back when the printout ends, when this program changed it.
  std::optional<bool> abort_flag_found_;
};

// The printer error code for an errno value seen on open, lock or write. For EIO on a device
// that answers the parallel-port status request, `status` holds that answer.
int PrinterErrorCode(int error_number, bool during_open, const int* status = nullptr);

}  // namespace lumivant
