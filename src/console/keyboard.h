#pragma once

#include <string>
#include <string_view>

#include "console/context.h"

namespace lumivant {

// Waits for a key whose upper-cased character (only a-z change) is in `key_set`, and gives
// it. Every other key is ignored without a sign. Nothing is echoed; the cursor is hidden. The
// printout before the menu, if any, is ended first.
char ChooseKey(Context& context, std::string_view key_set);

// Waits for any key at all, extended keys included. Nothing is echoed; the cursor is hidden.
void WaitAnyKey(Context& context);

// The same, except that Ctrl+C or Ctrl+Break ends the program as at a prompt: "*Break*" at the
// cursor, "Hit any key to return to system" below it, the pause, a key, then exit status 0. For
// a wait the user might otherwise never get out of, such as a printer that stays broken.
void WaitAnyKeyOrBreak(Context& context);

// Writes the prompt unchanged at the cursor, lets the user edit an entry until Enter, and reads
// it as a number; an unreadable entry is answered with "Redo from start" and asked again.
float PromptNumber(Context& context, std::string_view prompt);

// The same, reading the entry as a text.
std::string PromptText(Context& context, std::string_view prompt);

// A number asked for on a screen of its own: the screen cleared, the prompt at `row`, `column`.
float PromptNumberOnClearedScreen(Context& context, int row, int column, std::string_view prompt);

}  // namespace lumivant
