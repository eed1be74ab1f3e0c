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
// directly; anything else (a FIFO, a socket, a block device) is refused as unavailable. A
// missing file in an existing directory is made as a spool file (mode 0666 less the umask) when
// it is opened; a missing path under /dev is never made and means no printer. An exclusive lock
// is held while it is open, so a printer that another program holds is a sharing violation.
// While a printer port is held its abort flag is set, so that paper-out is reported rather than
// waited out; the flag is put back as it was found when the port is let go (a port that cannot
// say is put back to its default, off).
class PrinterDevice final : public PrinterPort {
 public:
  explicit PrinterDevice(std::string path, PortAbortFlag& abort_flag = PortAbortFlag::OfDriver())
      : path_(std::move(path)), abort_flag_(abort_flag) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // LUMIVANT_PRINTER, or /dev/lp0.
  static std::string PathFromEnvironment();

  void Open() override;
  void Write(std::uint8_t byte) override;

 private:
  void Close();
  // The printer error `code` of this printer, with its cause in words.
  Error Failure(int code, const std::string& cause) const;

  std::string path_;
  PortAbortFlag& abort_flag_;
  int fd_ = -1;
  bool is_device_ = false;  // a character device, which may answer the status request
  // The abort flag to put back on closing, when this program changed it.
  std::optional<bool> abort_flag_found_;
};

// The printer error code for an errno value seen on open, lock or write. For EIO on a device
// that answers the parallel-port status request, `status` holds that answer.
int PrinterErrorCode(int error_number, bool during_open, const int* status = nullptr);

}  // namespace lumivant
