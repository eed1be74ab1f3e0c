// The edge of the print-queue module: whatever is thrown inside it, the program gets a code and
// words, or no queue, never an exception.

#include "modules/cups/print_queue_boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "console/error.h"

namespace lumivant {
namespace {

TEST(PrintQueueBoundaryTest, EveryExceptionBecomesACodeWithItsWords) {
  struct Case {
    const char* what;
    std::function<void()> work;
    int code;
    std::string source;
    std::string cause;
  };
  const Case cases[] = {
      {"done", [] {}, 0, "", ""},
      {"a printer error keeps its code and words",
       [] { throw Error(kDeviceUnavailable, "printer cups:Office", "no such queue"); },
       kDeviceUnavailable, "printer cups:Office", "no such queue"},
      {"an exception of the library's own is a device fault with its message",
       [] { throw std::length_error("basic_string::_M_create"); }, kDeviceFault,
       "printer cups:", "basic_string::_M_create"},
      {"out of memory", [] { throw std::bad_alloc(); }, kDeviceFault,
       "printer cups:", std::bad_alloc().what()},
      {"an exception of no known kind", [] { throw 42; }, kDeviceFault,
       "printer cups:", "the print-queue module failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintQueueFailure failure;
    int code = -1;
    EXPECT_NO_THROW(code = GuardedCall(failure, c.work));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(failure.source, c.source);
    EXPECT_EQ(failure.cause, c.cause);
  }
}

// What a test builds: a value, or an exception of the kind asked for.
struct Built {
  explicit Built(int kind) : value(kind) {
    if (kind == 1) throw std::bad_alloc();
    if (kind == 2) throw std::out_of_range("printer path");
    if (kind == 3) throw "no queue";
  }
  int value;
};

TEST(PrintQueueBoundaryTest, AQueueThatCannotBeBuiltIsNone) {
  const std::unique_ptr<Built> built(NewOrNull<Built>(0));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->value, 0);
  for (int kind : {1, 2, 3}) {
    SCOPED_TRACE(kind);
    Built* none = nullptr;
    EXPECT_NO_THROW(none = NewOrNull<Built>(kind));
    EXPECT_EQ(none, nullptr);
  }
}

}  // namespace
}  // namespace lumivant
