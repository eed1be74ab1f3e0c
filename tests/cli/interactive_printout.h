#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/context.h"
#include "console/printer.h"
#include "support/scripted_terminal.h"

namespace lumivant::testing {

// What the interactive feature sends to the printer for the typed keys (the feature is left
// waiting for a key the script does not have), in the program's character set.
template <typename Feature>
std::string InteractivePrintout(Feature feature, const std::string& keys) {
  ScriptedTerminal terminal;
  MemoryPrinterPort port;
  Context context{terminal, port};
  terminal.Type(keys);
  EXPECT_THROW(feature(context), ScriptExhausted);
  return port.text();
}

}  // namespace lumivant::testing
