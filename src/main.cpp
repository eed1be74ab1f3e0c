#include <string>
#include <vector>

#include "cli/subcommand_program.h"
#include "cli/subcommands.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // A subcommand answers without the terminal: nothing is drawn, nothing waits for a key.
  if (!arguments.empty() && lumivant::IsSubcommand(arguments.front())) {
    return lumivant::RunSubcommandProgram(arguments);
  }
  return lumivant::RunProgram(argc, argv, lumivant::SubcommandsOverview());
}
