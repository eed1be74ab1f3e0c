#pragma once

// What passes between the program and the print-queue module: plain C types and functions only,
// so that no C++ object, standard library type or exception crosses from one to the other.

#include <stddef.h>

#include <string_view>

namespace lumivant {

// Raised whenever a table's layout or the meaning of a call changes.
constexpr int kPrintQueueInterfaceVersion = 1;
constexpr const char* kPrintQueueModuleFile = "cups.so";
constexpr const char* kPrintQueueModuleEntry = "LumivantPrintQueueModule";

// A printer path with this prefix names a print queue ("cups:QUEUE", or "cups:" alone for the
// user's default destination).
constexpr std::string_view kPrintQueuePrefix = "cups:";

extern "C" {

// One print queue as the module holds it.
typedef struct PrintQueue PrintQueue;

// The calls of a printer port (console/printer.h). Those that can fail give 0 when done, or
// the printer error code; the queue then tells what failed and why until its next call.
struct PrintQueueCalls {
  int version;  // kPrintQueueInterfaceVersion
  // For a printer path with the prefix; nothing is connected yet. Null when out of memory.
  PrintQueue* (*create)(const char* printer_path);
  // Finishes a printout still open.
  void (*destroy)(PrintQueue* queue);
  int (*open)(PrintQueue* queue);
  // One printer statement's bytes, sent at once: all of them reach the job, or none.
  int (*send)(PrintQueue* queue, const char* bytes, size_t count);
  int (*end_printout)(PrintQueue* queue);
  void (*set_title)(PrintQueue* queue, const char* title, size_t length);
  // The failure of the last call that failed: what failed ("printer cups:QUEUE") and its cause.
  const char* (*failure_source)(const PrintQueue* queue);
  const char* (*failure_cause)(const PrintQueue* queue);
};

const PrintQueueCalls* LumivantPrintQueueModule(void);

}  // extern "C"

}  // namespace lumivant
