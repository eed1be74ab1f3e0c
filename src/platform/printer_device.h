#pragma once

#include <string>
#include <utility>

#include "console/error.h"
#include "console/printer.h"

namespace lumivant {

// The real printer: the path in LUMIVANT_PRINTER, or /dev/lp0 (the first parallel port) when
// that is unset. A regular file is appended to (a spool file); a character device is written
// directly; anything else (a FIFO, a socket, a block device) is refused as unavailable. A
// missing file in an existing directory is made as a spool file (mode 0666 less the umask) when
// it is opened; a missing path under /dev is never made and means no printer. An exclusive lock
// is held while it is open, so a printer that another program holds is a sharing violation.
class PrinterDevice final : public PrinterPort {
 public:
  explicit PrinterDevice(std::string path) : path_(std::move(path)) {}
  ~PrinterDevice() override;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // LUMIVANT_PRINTER, or /dev/lp0.
  static std::string PathFromEnvironment();

  void Open() override;
  void Write(std::uint8_t byte) override;

 private:
  void Close();
  // The printer error `code`, with the system's word for `error_number` as its cause.
  Error SystemError(int code, int error_number) const;

  std::string path_;
  int fd_ = -1;
  bool is_device_ = false;  // a character device, which may answer the status request
};

// The printer error code for an errno value seen on open, lock or write. For EIO on a device
// that answers the parallel-port status request, `status` holds that answer.
int PrinterErrorCode(int error_number, bool during_open, const int* status = nullptr);

}  // namespace lumivant
