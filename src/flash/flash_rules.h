#pragma once

#include <vector>

#include "console/output.h"

namespace lumivant {

// The rules of the flash screens and printouts, each dash a statement of its own.

// On the screen 80 dashes: the last one fills the row, so what follows starts on the next.
void AppendScreenRule(std::vector<Statement>& lines);

// On paper 75 dashes, shorter than a line, then a line end of their own.
void AppendPrinterRule(std::vector<Statement>& copy);

}  // namespace lumivant
