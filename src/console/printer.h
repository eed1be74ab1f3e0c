#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/error.h"

namespace lumivant {

// Where printer bytes go. Every failure throws Error with the printer code (24, 25, 27, 57,
// 68, 70); a byte counts as printed only when Write returned.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Called before the first byte, and again after a failed open until one succeeds.
  virtual void Open() = 0;
  virtual void Write(std::uint8_t byte) = 0;
  // Called after each printer statement: what was written goes out now. When this fails,
  // nothing of the statement has reached the printer. Ports that send each byte as it is
  // written have nothing to do.
  virtual void Flush() {}
  // A printout is over: the program waits at a menu again, quits, or abandons what was
  // printing. Ports that make one print job per printout finish it here.
  virtual void EndPrintout() {}
  // Printouts that failed once they had gone out (a print command that ended badly), each with
  // its reason; each is given once. The screens say nothing of them: the printout was over.
  virtual std::vector<Error> TakeFailedPrintouts() { return {}; }
  // What the next printout is, for ports that name their jobs ("LUMIVANT depth-of-field chart").
  virtual void SetTitle(std::string_view /*title*/) {}
  // The port that does the printing: this one, or for a port that only changes the bytes on
  // their way, the port it hands them to. What the printer does beyond taking bytes (a printer
  // command's runs, waited for at the end) is asked of it.
  virtual PrinterPort& Innermost() { return *this; }
};

// The printer as the output statements see it: one byte per character, a column counter,
// CR LF for a new line and an automatic CR LF when a line reaches 80 characters. The port is
// opened on the first character and stays open; the counter persists between statements.
class PrinterStream {
 public:
  static constexpr int kWidth = 80;

  explicit PrinterStream(PrinterPort& port) : port_(port) {}

  void PutCharacter(std::uint8_t code);
  void NewLine();
  // A printer statement begins (again, on a retry) at the current column.
  void BeginStatement() { statement_column_ = column_; }
  // The end of a printer statement: the port sends what it holds. If that fails, none of the
  // statement reached the paper, so the column counter goes back to where the statement began.
  void Flush();
  // The end of a printout (see PrinterPort::EndPrintout); nothing happens if nothing was printed.
  // Gives the printouts that have failed since the last end, for telling the user afterwards.
  [[nodiscard]] std::vector<Error> EndPrintout();
  void SetTitle(std::string_view title) { port_.SetTitle(title); }

  // Characters already sent on the current printer line: 0 to 79, or 80 while the line end
  // after an 80th character has failed to go out (the next item then starts a new line).
  int column() const { return column_; }

 private:
  void Send(std::uint8_t byte);

  PrinterPort& port_;
  bool open_ = false;
  int column_ = 0;
  int statement_column_ = 0;
};

// A printer for tests: records every byte, and fails with a chosen code when a chosen byte
// (counted from 0 over the whole run) is about to be written.
class MemoryPrinterPort : public PrinterPort {
 public:
  void Open() override;
  void Write(std::uint8_t byte) override;
  void Flush() override;
  void EndPrintout() override { ++printouts_; }
  void SetTitle(std::string_view title) override { title_ = title; }

  // The next write of byte number `index` fails with `code`; `times` failures in a row.
  void FailAt(std::size_t index, int code, int times = 1);
  // Opening fails with `code` until cleared with 0.
  void FailOpen(int code) { open_failure_ = code; }
  // The next `times` flushes fail with `code`; the bytes written since the last flush are lost,
  // as with a print job that failed while its document was being sent.
  void FailFlush(int code, int times = 1) {
    flush_failure_ = code;
    flush_failures_ = times;
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  int opens() const { return opens_; }
  // How often a printout was ended, and the title last given.
  int printouts() const { return printouts_; }
  const std::string& title() const { return title_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t fail_index_ = 0;
  int fail_code_ = 0;
  int fail_times_ = 0;
  int open_failure_ = 0;
  int opens_ = 0;
  std::size_t flushed_ = 0;  // bytes that had gone out at the last flush
  int flush_failure_ = 0;
  int flush_failures_ = 0;
  int printouts_ = 0;
  std::string title_;
};

}  // namespace lumivant
