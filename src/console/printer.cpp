/*
 * Turns character codes into bytes for a port opened on the first one, keeping a column count in
 * step. Characters and line ends both pass through Send, whose exceptions reach the caller. The
 * memory port records bytes and throws planned failures.
 */
#include "console/printer.h"

#include "console/error.h"

namespace lumivant {

namespace {
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
}  // namespace

void PrinterStream::Send(std::uint8_t byte) {
  if (!open_) {
    port_.Open();
    open_ = true;
  }
  port_.Write(byte);
}

void PrinterStream::PutCharacter(std::uint8_t code) {
  Send(code);
  if (code == kCarriageReturn) {
    column_ = 0;
    return;
  }
  if (code < 32) return;
  ++column_;
  if (column_ == kWidth) NewLine();
}

void PrinterStream::NewLine() {
  Send(kCarriageReturn);
  // Reset between the two sends: if the line feed throws, the carriage return has already gone
  // out.
  column_ = 0;
  Send(kLineFeed);
}

void PrinterStream::Flush() {
  if (!open_) return;
  try {
    port_.Flush();
  } catch (...) {
    column_ = statement_column_;
    throw;
  }
}

std::vector<Error> PrinterStream::EndPrintout() {
  if (!open_) return {};
  port_.EndPrintout();
  return port_.TakeFailedPrintouts();
}

void MemoryPrinterPort::Flush() {
  if (flush_failures_ > 0) {
    --flush_failures_;
    bytes_.resize(flushed_);
    throw Error(flush_failure_);
  }
  flushed_ = bytes_.size();
}

void MemoryPrinterPort::Open() {
  if (open_failure_ != 0) throw Error(open_failure_);
  ++opens_;
}

void MemoryPrinterPort::Write(std::uint8_t byte) {
  if (fail_times_ > 0 && bytes_.size() == fail_index_) {
    // The refused byte is not stored, so a retry meets the same index until the count runs out.
    --fail_times_;
    throw Error(fail_code_);
  }
  bytes_.push_back(byte);
}

void MemoryPrinterPort::FailAt(std::size_t index, int code, int times) {
  fail_index_ = index;
  fail_code_ = code;
  fail_times_ = times;
}

}  // namespace lumivant
