#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

namespace lumivant {

// The page's own printer: each printout appears beside the console as it is printed, with the
// bytes a printer would get, and stays there when the program is abandoned or ends. It never
// fails: there is no paper to run out of.
class PagePrinterPort final : public PrinterPort {
 public:
  void Open() override {}
  void Write(std::uint8_t byte) override { pending_.push_back(byte); }
  // A printer statement is whole: the page shows it.
  void Flush() override;
  void EndPrintout() override;
  void SetTitle(std::string_view title) override { title_ = title; }

 private:
  std::vector<std::uint8_t> pending_;
  std::string title_;
  bool printing_ = false;
};

}  // namespace lumivant
