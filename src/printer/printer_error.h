#pragma once

#include <string>

#include "console/error.h"

namespace lumivant {

// An error of the printer `source` names ("printer /dev/lp0"), with the system's word for its
// cause. A cause that only says again what the code's own text says ("Permission denied" for
// "Permission denied") is left out, so that the message names the problem once.
Error PrinterError(int code, std::string source, std::string cause);

}  // namespace lumivant
