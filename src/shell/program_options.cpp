/*
 * Turns an already split command line into the settings of the interactive program, and holds the
 * texts that go with them. The checks run in order and the first one that fails ends the reading,
 * so a caller must look at the error before the options. Nothing is written or started here: the
 * caller prints the texts and decides which setting wins when several are given.
 */
#include "shell/program_options.h"

#include <optional>
#include <string>
#include <string_view>

#include "build_version.h"
#include "console/locale_characters.h"

namespace lumivant {

namespace {

// Leaves the options at their defaults, so nothing read before the refusal gets out. The text has
// no final newline; RunProgram adds it.
ParsedOptions Refused(std::string message) {
  return ParsedOptions{{}, "lumivant: " + std::move(message) + "\n" + std::string(kUsage)};
}

// A value that must be given and is not empty.
std::optional<std::string> NonEmptyValue(const CommandLine& line, std::string_view option) {
  std::optional<std::string> value = line.Value(option);
  // An absent value and an empty one come out alike, as nullopt, so callers have one case to test.
  if (value && value->empty()) value.reset();
  return value;
}

}  // namespace

ParsedOptions ReadProgramOptions(const CommandLine& line) {
  if (!line.problem.empty()) return Refused(line.problem);
  if (!line.arguments.empty()) {
    // Only the first stray word is named, however many there are.
    return Refused("unexpected argument " + Quoted(line.arguments.front()));
  }
  ParsedOptions parsed;
  ProgramOptions& options = parsed.options;
  options.title = !line.Has("no-title");
  options.help = line.Has("help");
  options.version = line.Has("version");
  for (const std::string_view option : {"printer", "title-png"}) {
    // Has tells an option given without a usable value from one not given at all: "--printer=" is
    // refused here, while a line without --printer passes. This holds beside --help too, since no
    // flag ends the reading early.
    if (line.Has(option) && !NonEmptyValue(line, option)) {
      return Refused("option \"--" + std::string(option) + "\" needs a value");
    }
  }
  // After the loop, nullopt can only mean that the option was not given.
  options.printer = NonEmptyValue(line, "printer");
  options.title_png = NonEmptyValue(line, "title-png");
  return parsed;
}

// The extern declaration in the header gives this constant external linkage; a const at namespace
// scope would otherwise be local to this file.
const std::string_view kUsage =
    "usage: lumivant [--printer PATH] [--no-title] | --title-png FILE | --help | --version\n"
    "       lumivant dof|aperture|flash|chart|stack|card ARGUMENTS... (lumivant help SUBCOMMAND)";

std::string HelpText() {
  // The option list is plain text, not derived from ReadProgramOptions, so a changed option must
  // be changed here and in kUsage as well.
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
         "  --help, -h        this text; lumivant help NAME for a subcommand's\n"
         "  --version         the version\n"
         "Options stand in any order, --printer, --help and --version before or after a\n"
         "subcommand's name too. A value is the next word (--printer out.prn) or follows \"=\"\n"
         "(--printer=out.prn); a word that is an option is no value. \"--\" ends the options;\n"
         "a negative number (-60, -.5) is an argument all the same. Names are written whole.\n"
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
         "Printouts are in code page 437, or in UTF-8 with LUMIVANT_PRINTER_CHARSET=utf-8.\n"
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
  // LUMIVANT_BUILD must be a string literal, because it is joined to its neighbours at compile
  // time: "a1" would give "LUMIVANT 1.0 (build a1)".
  return "LUMIVANT 1.0 (build " LUMIVANT_BUILD ")\n";
}

}  // namespace lumivant
