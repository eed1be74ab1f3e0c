#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/printer.h"

namespace lumivant {

struct PrintQueue;
struct PrintQueueCalls;

// A print queue of the system's print scheduler ("cups:QUEUE"), printed to through the
// print-queue module, which is loaded when such a printer is first opened. A module that cannot
// be loaded makes the printer one that cannot be reached: the printout is abandoned, and the
// reason names the module and why it did not load.
class PrintQueuePort final : public PrinterPort {
 public:
  explicit PrintQueuePort(std::string printer_path) : path_(std::move(printer_path)) {}
  ~PrintQueuePort() override;
  PrintQueuePort(const PrintQueuePort&) = delete;
  PrintQueuePort& operator=(const PrintQueuePort&) = delete;

  // True for a printer path that names a print queue.
  static bool Names(std::string_view printer_path);

  void Open() override;
  void Write(std::uint8_t byte) override { pending_.push_back(static_cast<char>(byte)); }
  void Flush() override;
  void EndPrintout() override;
  void SetTitle(std::string_view title) override;

 private:
  // Raises the printer error a call of the module gave, unless it gave 0.
  void Check(int code) const;

  std::string path_;
  std::optional<std::string> title_;  // none: the module's own
  const PrintQueueCalls* calls_ = nullptr;
  PrintQueue* queue_ = nullptr;
  std::vector<char> pending_;  // the statement being written
};

}  // namespace lumivant
