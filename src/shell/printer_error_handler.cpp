#include "shell/printer_error_handler.h"

#include "console/keyboard.h"

namespace lumivant {

void PrinterErrorHandler(Context& context, const Error& error) {
  if (error.code() != kDeviceFault && error.code() != kOutOfPaper) throw error;
  // The failed statement has already handed output back to the screen.
  context.out.Write({{"Printer error-correct and press any key", EndLine}});
  // A printer that stays broken would hold the user here for good; Ctrl+C is the way out.
  WaitAnyKeyOrBreak(context);
  if (error.code() == kOutOfPaper) context.film_speed_cursor.SetBackToFirst();
}

void InstallPrinterErrorHandler(Context& context) {
  context.out.SetPrinterFaultHandler(
      [&context](const Error& error) { PrinterErrorHandler(context, error); });
}

}  // namespace lumivant
