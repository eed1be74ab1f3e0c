/*
 * Builds the list of subcommand pointers once, on the first call, and finds a subcommand by exact
 * name by walking that same list, so both answers follow from the one table.
 */
#include "cli/command_table.h"

namespace lumivant {

const std::vector<const Subcommand*>& Subcommands() {
  // clang-format off
  static const std::vector<const Subcommand*> commands = {
      &DepthOfFieldCommand(),
      &RequiredApertureCommand(),
      &FlashCommand(),
      &GuideNumberChartCommand(),
      &FocusStackCommand(),
      &LensCardCommand(),
      &BackgroundBlurCommand(),
  };
  // clang-format on
  return commands;
}

const Subcommand* FindSubcommand(std::string_view name) {
  for (const Subcommand* command : Subcommands()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

}  // namespace lumivant
