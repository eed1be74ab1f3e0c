#pragma once

// A visit to one feature on a scripted keyboard and an in-memory printer, with printer faults
// answered as the program answers them.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/context.h"
#include "console/error.h"
#include "console/keyboard.h"
#include "support/screen_rows.h"
#include "support/scripted_terminal.h"

namespace lumivant::testing {

class FeatureSession {
 public:
  using Feature = void (*)(Context&);

  explicit FeatureSession(Feature feature) : feature_(feature) {
    // As the program answers printer faults: the message at the cursor, a key, the film speeds
    // set back after an out-of-paper report, the retry.
    context.out.SetPrinterFaultHandler([this](const Error& error) {
      context.out.Write({{kPrinterMessage, EndLine}});
      WaitAnyKey(context);
      if (error.code() == kOutOfPaper) context.film_speed_cursor.SetBackToFirst();
    });
  }

  // Runs the feature on the typed keys until it waits for a key the script does not have;
  // gives the whole screen the user sees then, trailing blanks removed.
  Rows RunUntilWaiting(const std::string& keys) {
    terminal.Type(keys);
    try {
      feature_(context);
      ADD_FAILURE() << "the feature returned";
    } catch (const ScriptExhausted&) {
    }
    return TrimmedRows(terminal.last_shown());
  }

  // Runs the feature on the typed keys until it returns (nothing) or raises an error (its code).
  std::optional<int> RunToTheEnd(const std::string& keys) {
    terminal.Type(keys);
    try {
      feature_(context);
    } catch (const Error& error) {
      return error.code();
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the feature waits for a key";
    }
    return std::nullopt;
  }

  ScriptedTerminal terminal;
  MemoryPrinterPort port;
  Context context{terminal, port};

 private:
  Feature feature_;
};

}  // namespace lumivant::testing
