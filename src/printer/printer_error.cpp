/*
 * Builds a printer's Error, dropping a cause that equals the code's own text exactly.
 */
#include "printer/printer_error.h"

#include <utility>

namespace lumivant {

Error PrinterError(int code, std::string source, std::string cause) {
  if (cause == ErrorText(code)) cause.clear();
  return Error(code, std::move(source), std::move(cause));
}

}  // namespace lumivant
