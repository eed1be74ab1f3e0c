#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/printer.h"

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace lumivant {

// A print queue of the system's print scheduler, named by a printer path "cups:QUEUE" ("cups:"
// alone for the user's default destination; "?raw" after it sends the bytes unfiltered). Each
// printout is one job: created with the first statement after the program last waited at a
// menu, each statement streamed into it as it is sent, finished when the printout ends. Every
// request is made on a connection of its own with a timeout, so a scheduler that does not answer
// costs seconds, not minutes.
class CupsPrinter final : public PrinterPort {
 public:
  // For a printer path that `Names` a queue.
  explicit CupsPrinter(std::string_view printer_path);
  ~CupsPrinter() override;
  CupsPrinter(const CupsPrinter&) = delete;
  CupsPrinter& operator=(const CupsPrinter&) = delete;

  // True for a printer path that names a print queue.
  static bool Names(std::string_view printer_path);

  void Open() override;
  void Write(std::uint8_t byte) override { pending_.push_back(static_cast<char>(byte)); }
  void Flush() override;
  void EndPrintout() override;
  void SetTitle(std::string_view title) override { title_ = title; }

 private:
  void Connect();
  void Disconnect();
  // Sends an IPP request on the connection and gives the answer of a request that succeeded;
  // any other outcome raises the printer error it means.
  ipp_t* Request(ipp_t* request);
  // A request about the queue, with its address and the user's name.
  ipp_t* QueueRequest(int operation);
  [[noreturn]] void Fail(int code);
  static int OnTimeout(http_t* http, void* self);

  std::string queue_;  // empty: the default destination, resolved on Open
  const char* format_;
  std::string title_ = "LUMIVANT";
  http_t* http_ = nullptr;
  int job_ = 0;
  bool timed_out_ = false;
  std::vector<char> pending_;  // the statement being written
};

}  // namespace lumivant
