// The print-queue module as the program loads it: its plain C table gives codes and words, or
// no queue, for what goes wrong inside.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "console/error.h"
#include "modules/cups/print_queue_interface.h"
#include "modules/module_loader.h"

namespace lumivant {
namespace {

const std::string kModules = std::string(LUMIVANT_BINARY_DIR) + "/modules";

const PrintQueueCalls* Calls() {
  static const LoadedModule module = LoadModule(
      kModules, kPrintQueueModuleFile, kPrintQueueModuleEntry, kPrintQueueInterfaceVersion);
  EXPECT_NE(module.calls, nullptr) << module.failure;
  return static_cast<const PrintQueueCalls*>(module.calls);
}

// A printer path too short to hold the prefix cannot make a queue: the module's own exception
// stays inside it, and the program gets none.
TEST(PrintQueueEntryTest, APathThatMakesNoQueueGivesNone) {
  const PrintQueueCalls* calls = Calls();
  ASSERT_NE(calls, nullptr);
  for (const char* path : {"", "cups"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(calls->create(path), nullptr);
  }
}

// With no scheduler to be reached, opening the default destination fails with a code and
// words, through the table.
TEST(PrintQueueEntryTest, AFailureComesBackAsItsCodeAndWords) {
  const PrintQueueCalls* calls = Calls();
  ASSERT_NE(calls, nullptr);
  std::optional<std::string> server;
  if (const char* old = getenv("CUPS_SERVER")) server = old;
  setenv("CUPS_SERVER", "/nonexistent-lumivant-folder/cups.sock", 1);
  PrintQueue* queue = calls->create("cups:");
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(calls->open(queue), kDeviceTimeout);
  EXPECT_EQ(std::string(calls->failure_source(queue)), "printer cups:");
  EXPECT_EQ(std::string(calls->failure_cause(queue)), "the print scheduler is not reachable");
  calls->destroy(queue);
  if (server) {
    setenv("CUPS_SERVER", server->c_str(), 1);
  } else {
    unsetenv("CUPS_SERVER");
  }
}

}  // namespace
}  // namespace lumivant
