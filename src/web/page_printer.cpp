/*
 * Collects printed bytes until a flush hands them to the page in one piece.
 */
#include "web/page_printer.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, PagePrint, (const char* title, const std::uint8_t* bytes, int count), {
  Module.page.print(UTF8ToString(title), HEAPU8.slice(bytes, bytes + count));
});
EM_JS(void, PageEndPrintout, (), {
  Module.page.endPrintout();
});
// clang-format on

}  // namespace

namespace lumivant {

void PagePrinterPort::Flush() {
  if (pending_.empty()) return;
  // Remembered until EndPrintout, so that a printout without any bytes is never announced to the
  // page as ended.
  printing_ = true;
  PagePrint(title_.c_str(), pending_.data(), static_cast<int>(pending_.size()));
  pending_.clear();
}

void PagePrinterPort::EndPrintout() {
  Flush();
  if (!printing_) return;
  printing_ = false;
  PageEndPrintout();
}

}  // namespace lumivant
