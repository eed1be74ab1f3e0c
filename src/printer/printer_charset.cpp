/*
 * Turns a printout's codes into the bytes of the chosen character set by wrapping one printer port
 * in another. The environment variable is read into a charset, and that charset decides whether
 * the port is returned as it came or inside a converter that owns it. The converter changes only
 * what is written and forwards every other call, so errors thrown by the port reach the caller as
 * they are.
 */
#include "printer/printer_charset.h"

#include <cstdlib>
#include <string>

#include "console/code_page.h"
#include "console/locale_characters.h"
#include "console/utf8.h"

namespace lumivant {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;

// Each code as the UTF-8 bytes of its character; the column counting stays the stream's, one
// code a column.
class Utf8Printer : public PrinterPort {
 public:
  explicit Utf8Printer(std::unique_ptr<PrinterPort> port) : port_(std::move(port)) {}

  void Open() override { port_->Open(); }
  void Write(std::uint8_t code) override {
    // Code page 437 also has pictures for 13 and 10, so these two go around the glyph lookup to
    // stay line controls.
    if (code == kCarriageReturn || code == kLineFeed) {
      port_->Write(code);
      return;
    }
    // A character beyond ASCII takes several bytes, so one call here can become several writes to
    // the port.
    std::string bytes;
    AppendUtf8(bytes, GlyphOfCode(code));
    for (const char byte : bytes) port_->Write(static_cast<std::uint8_t>(byte));
  }
  void Flush() override { port_->Flush(); }
  void EndPrintout() override { port_->EndPrintout(); }
  std::vector<Error> TakeFailedPrintouts() override { return port_->TakeFailedPrintouts(); }
  void SetTitle(std::string_view title) override { port_->SetTitle(title); }
  // Asks the wrapped port, so the converter never gives itself as the innermost one.
  PrinterPort& Innermost() override { return port_->Innermost(); }

 private:
  std::unique_ptr<PrinterPort> port_;
};

// Changes ASCII letters only, whatever the locale: "UTF-8" becomes "utf-8", other bytes stay.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

constexpr const char* kVariable = "LUMIVANT_PRINTER_CHARSET";

}  // namespace

std::string PrinterCharsetRefusal() {
  // Read afresh, so the message quotes the value as it is now, in the user's own spelling.
  const char* value = std::getenv(kVariable);
  return std::string("lumivant: ") + kVariable + " " + Quoted(value == nullptr ? "" : value) +
         ": not cp437 or utf-8\n";
}

std::optional<PrinterCharset> PrinterCharsetFromEnvironment() {
  const char* value = std::getenv(kVariable);
  const std::string name = Lowered(value == nullptr ? "" : value);
  if (name.empty() || name == "cp437" || name == "ibm437" || name == "437") {
    return PrinterCharset::CodePage437;
  }
  if (name == "utf-8" || name == "utf8") return PrinterCharset::Utf8;
  return std::nullopt;
}

std::unique_ptr<PrinterPort> InPrinterCharset(std::unique_ptr<PrinterPort> port,
                                              PrinterCharset charset) {
  if (charset == PrinterCharset::CodePage437) return port;
  // From here the converter owns `port`, which must not be null: it is called without a check.
  return std::make_unique<Utf8Printer>(std::move(port));
}

}  // namespace lumivant
