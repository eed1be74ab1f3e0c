#pragma once

#include <string_view>
#include <vector>

#include "cli/subcommand.h"

namespace lumivant {

// The subcommands, each with its arguments, its computation and its help in a file of its own.
const Subcommand& DepthOfFieldCommand();
const Subcommand& RequiredApertureCommand();
const Subcommand& FlashCommand();
const Subcommand& GuideNumberChartCommand();
const Subcommand& FocusStackCommand();
const Subcommand& LensCardCommand();
const Subcommand& BackgroundBlurCommand();

// Every subcommand, in the order help lists them.
const std::vector<const Subcommand*>& Subcommands();

// The subcommand of that name, or null.
const Subcommand* FindSubcommand(std::string_view name);

}  // namespace lumivant
