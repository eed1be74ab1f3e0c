#include "cli/subcommand_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/subcommands.h"
#include "printer/printer_device.h"
#include "printer/printer_path.h"

namespace lumivant {

namespace {

bool WriteAll(std::FILE* stream, const std::string& text) {
  if (text.empty()) return true;
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

int RunSubcommandProgram(const std::vector<std::string>& arguments) {
  std::unique_ptr<PrinterPort> printer;
  const SubcommandResult result =
      RunSubcommand(arguments, [&printer](const std::optional<std::string>& path) -> PrinterPort& {
        printer = PrinterForPath(path.value_or(PrinterDevice::PathFromEnvironment()));
        return *printer;
      });
  if (!WriteAll(stdout, result.standard_output)) {
    // A chart that did not reach its file whole is a failure, not a success.
    std::fprintf(stderr, "lumivant: standard output: %s\n", std::strerror(errno));
    return 1;
  }
  WriteAll(stderr, result.standard_error);
  return result.status;
}

}  // namespace lumivant
