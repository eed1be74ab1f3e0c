// The print-queue module's entry: each call of the program's printer port made on a CupsPrinter,
// with its printer errors handed back as codes and words.

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "console/error.h"
#include "modules/cups/cups_printer.h"
#include "modules/cups/print_queue_interface.h"

namespace lumivant {

struct PrintQueue {
  explicit PrintQueue(const char* printer_path) : printer(printer_path) {}
  CupsPrinter printer;
  std::string failure_source;
  std::string failure_cause;
};

namespace {

// Nothing may leave the module as an exception: a printer error becomes its code, anything
// else a device fault, with its words kept for the program to ask.
template <typename Work>
int Guarded(PrintQueue* queue, Work work) {
  try {
    work();
    return 0;
  } catch (const Error& error) {
    queue->failure_source = error.source();
    queue->failure_cause = error.cause();
    return error.code();
  } catch (const std::exception& error) {
    queue->failure_source = "printer " + std::string(kPrintQueuePrefix);
    queue->failure_cause = error.what();
  } catch (...) {
    queue->failure_source = "printer " + std::string(kPrintQueuePrefix);
    queue->failure_cause = "the print-queue module failed";
  }
  return kDeviceFault;
}

PrintQueue* Create(const char* printer_path) {
  try {
    return new PrintQueue(printer_path);
  } catch (...) {
    return nullptr;
  }
}

void Destroy(PrintQueue* queue) {
  try {
    delete queue;
  } catch (...) {
    // Finishing the last printout failed as the program ends; there is nobody left to tell.
  }
}

int Open(PrintQueue* queue) {
  return Guarded(queue, [&] { queue->printer.Open(); });
}

int Send(PrintQueue* queue, const char* bytes, size_t count) {
  return Guarded(queue, [&] {
    for (const char byte : std::string_view(bytes, count)) {
      queue->printer.Write(static_cast<std::uint8_t>(byte));
    }
    queue->printer.Flush();
  });
}

int EndPrintout(PrintQueue* queue) {
  return Guarded(queue, [&] { queue->printer.EndPrintout(); });
}

void SetTitle(PrintQueue* queue, const char* title, size_t length) {
  Guarded(queue, [&] { queue->printer.SetTitle(std::string_view(title, length)); });
}

const char* FailureSource(const PrintQueue* queue) {
  return queue->failure_source.c_str();
}
const char* FailureCause(const PrintQueue* queue) {
  return queue->failure_cause.c_str();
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
