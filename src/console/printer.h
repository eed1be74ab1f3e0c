#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumivant {

// Where printer bytes go. Every failure throws Error with the printer code (24, 25, 27, 57,
// 68, 70); a byte counts as printed only when Write returned.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Called before the first byte, and again after a failed open until one succeeds.
  virtual void Open() = 0;
  virtual void Write(std::uint8_t byte) = 0;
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

  // Characters already sent on the current printer line: 0 to 79, or 80 while the line end
  // after an 80th character has failed to go out (the next item then starts a new line).
  int column() const { return column_; }

 private:
  void Send(std::uint8_t byte);

  PrinterPort& port_;
  bool open_ = false;
  int column_ = 0;
};

// A printer for tests: records every byte, and fails with a chosen code when a chosen byte
// (counted from 0 over the whole run) is about to be written.
class MemoryPrinterPort : public PrinterPort {
 public:
  void Open() override;
  void Write(std::uint8_t byte) override;

  // The next write of byte number `index` fails with `code`; `times` failures in a row.
  void FailAt(std::size_t index, int code, int times = 1);
  // Opening fails with `code` until cleared with 0.
  void FailOpen(int code) { open_failure_ = code; }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  int opens() const { return opens_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t fail_index_ = 0;
  int fail_code_ = 0;
  int fail_times_ = 0;
  int open_failure_ = 0;
  int opens_ = 0;
};

}  // namespace lumivant
