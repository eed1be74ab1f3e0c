#pragma once

#include "cli/card_svg.h"
#include "cli/subcommand.h"

namespace lumivant {

// --paper: the sheet the card's picture is laid out for; A4 without it. Refused with a format
// other than SVG, and for a name that is no sheet.
Paper PaperOption(const Subcommand& command, const Options& options);

}  // namespace lumivant
