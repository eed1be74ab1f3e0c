// The print-queue module's entry: each call of the program's printer port made on a CupsPrinter,
// with its printer errors handed back as codes and words.

#include <string>
#include <string_view>

#include "modules/cups/cups_printer.h"
#include "modules/cups/print_queue_boundary.h"
#include "modules/cups/print_queue_interface.h"

namespace lumivant {

struct PrintQueue {
  explicit PrintQueue(const char* printer_path) : printer(printer_path) {}
  CupsPrinter printer;
  PrintQueueFailure failure;
};

namespace {

PrintQueue* Create(const char* printer_path) {
  return NewOrNull<PrintQueue>(printer_path);
}

void Destroy(PrintQueue* queue) {
  try {
    delete queue;
  } catch (...) {
    // Finishing the last printout failed as the program ends; there is nobody left to tell.
  }
}

int Open(PrintQueue* queue) {
  return GuardedCall(queue->failure, [&] { queue->printer.Open(); });
}

int Send(PrintQueue* queue, const char* bytes, size_t count) {
  return GuardedCall(queue->failure, [&] {
    for (const char byte : std::string_view(bytes, count)) {
      queue->printer.Write(static_cast<std::uint8_t>(byte));
    }
    queue->printer.Flush();
  });
}

int EndPrintout(PrintQueue* queue) {
  return GuardedCall(queue->failure, [&] { queue->printer.EndPrintout(); });
}

void SetTitle(PrintQueue* queue, const char* title, size_t length) {
  GuardedCall(queue->failure, [&] { queue->printer.SetTitle(std::string_view(title, length)); });
}

const char* FailureSource(const PrintQueue* queue) {
  return queue->failure.source.c_str();
}
const char* FailureCause(const PrintQueue* queue) {
  return queue->failure.cause.c_str();
}

constexpr PrintQueueCalls kCalls = {
    .version = kPrintQueueInterfaceVersion,
    .create = Create,
    .destroy = Destroy,
    .open = Open,
    .send = Send,
    .end_printout = EndPrintout,
    .set_title = SetTitle,
    .failure_source = FailureSource,
    .failure_cause = FailureCause,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const PrintQueueCalls*
LumivantPrintQueueModule() {
  return &kCalls;
}

}  // namespace lumivant
