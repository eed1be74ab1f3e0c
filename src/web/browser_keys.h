#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/key.h"

namespace lumivant {

// The program's keys by the names the page gives a key press: the browser's name of the key
// (KeyboardEvent.key), after "Control+", "Alt+" or "Shift+" where those are held, a letter in
// lower case ("Enter", "ArrowLeft", "Control+ArrowLeft", "Control+c", "Alt+x", "Shift+Tab").
// A key press of another name that gives a character is that character; any other is not the
// program's, and the page leaves it to the browser.
std::vector<std::pair<std::string, Key>> BrowserKeyNames();

}  // namespace lumivant
