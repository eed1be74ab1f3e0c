#include "shell/program_options.h"

#include <string_view>

namespace lumivant {

namespace {

constexpr std::string_view kTitlePng = "--title-png";

ParsedOptions Refused(std::string message) {
  return ParsedOptions{{}, "lumivant: " + std::move(message)};
}

}  // namespace

ParsedOptions ParseProgramOptions(std::span<const char* const> arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--no-title") {
      parsed.options.title = false;
    } else if (argument == kTitlePng) {
      if (i + 1 == arguments.size() || std::string_view(arguments[i + 1]).empty()) {
        return Refused("option \"--title-png\" needs a file name");
      }
      parsed.options.title_png = arguments[++i];
    } else if (argument.starts_with(kTitlePng) && argument[kTitlePng.size()] == '=') {
      const std::string_view file = argument.substr(kTitlePng.size() + 1);
      if (file.empty()) return Refused("option \"--title-png\" needs a file name");
      parsed.options.title_png = std::string(file);
    } else if (argument.starts_with("-")) {
      return Refused("unknown option \"" + std::string(argument) + "\"");
    } else {
      return Refused("unexpected argument \"" + std::string(argument) + "\"");
    }
  }
  return parsed;
}

}  // namespace lumivant
