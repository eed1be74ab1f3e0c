#include "shell/program_options.h"

#include <optional>
#include <string>
#include <string_view>

#include "build_version.h"

namespace lumivant {

namespace {

ParsedOptions Refused(std::string message) {
  return ParsedOptions{{}, "lumivant: " + std::move(message) + "\n" + std::string(kUsage)};
}

}  // namespace

ParsedOptions ParseProgramOptions(std::span<const char* const> arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const std::size_t equals = argument.find('=');
    const std::string_view option = argument.substr(0, equals);
    // An option with a value takes it after "=" or as the next argument.
    const auto value = [&]() -> std::optional<std::string> {
      std::string_view given;
      if (equals != std::string_view::npos) {
        given = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        given = arguments[++i];
      }
      if (given.empty()) return std::nullopt;
      return std::string(given);
    };
    if (argument == "--no-title") {
      parsed.options.title = false;
    } else if (argument == "--help" || argument == "-h") {
      parsed.options.help = true;
    } else if (argument == "--version") {
      parsed.options.version = true;
    } else if (option == "--title-png") {
      parsed.options.title_png = value();
      if (!parsed.options.title_png) return Refused("option \"--title-png\" needs a file name");
    } else if (option == "--printer") {
      parsed.options.printer = value();
      if (!parsed.options.printer) return Refused("option \"--printer\" needs a printer path");
    } else if (argument.starts_with("-")) {
      return Refused("unknown option \"" + std::string(argument) + "\"");
    } else {
      return Refused("unexpected argument \"" + std::string(argument) + "\"");
    }
  }
  return parsed;
}

const std::string_view kUsage =
    "usage: lumivant [--printer PATH] [--no-title] | --title-png FILE | --help | --version\n"
    "       lumivant dof|aperture|flash|chart ARGUMENTS... (lumivant help SUBCOMMAND)";

std::string HelpText() {
  return std::string(kUsage) +
         "\n\n"
         "An interactive calculator for camera and flash work in an 80 x 25 text console (80 x 24\n"
         "works too): depth of field (D), required f-number and focus point (R), flash light\n"
         "values (G), a chart of flash guide numbers (C). Every result can be printed (P).\n"
         "\n"
         "Options:\n"
         "  --printer PATH    where printouts go; over LUMIVANT_PRINTER\n"
         "  --no-title        open with the notice screen, without the title picture\n"
         "  --title-png FILE  write the title picture as a 320 x 200 PNG and end\n"
         "  --help            this text\n"
         "  --version         the version\n"
         "\n"
         "The printer path (--printer, or the environment variable LUMIVANT_PRINTER; /dev/lp0\n"
         "when neither is given):\n"
         "  cups:QUEUE        a print queue (lpstat -p lists them); cups: the default one;\n"
         "                    cups:QUEUE?raw sends the bytes unfiltered; cups:PDF, where a PDF\n"
         "                    queue is set up, makes a PDF of each printout\n"
         "  |COMMAND          a command (/bin/sh -c COMMAND, with your rights), one run per\n"
         "                    printout, the printout on its standard input\n"
         "  a device          such as /dev/lp0 or /dev/usb/lp0, written directly\n"
         "  a named pipe      written while a program reads it\n"
         "  a file            a spool file, appended to; made on the first printout when it\n"
         "                    does not exist yet (never under /dev)\n"
         "\n"
         "Keys at a prompt (type a number or a text, then Enter):\n"
         "  Left Right        move; Right at the end adds a blank\n"
         "  Home End          to the start, to the end\n"
         "  Ctrl+Left/Right   by words\n"
         "  Backspace Delete  delete before, under the cursor\n"
         "  Esc               erase the entry\n"
         "  Ctrl+End          erase to the end\n"
         "  Insert            insert mode on or off (block cursor when on)\n"
         "  Tab               blanks to the next multiple of 8\n"
         "  Ctrl+C            end the program\n"
         "At a menu: the letter in parentheses. At \"press any key\": any key.\n";
}

std::string VersionText() {
  return "LUMIVANT 1.0 (build " LUMIVANT_BUILD ")\n";
}

}  // namespace lumivant
