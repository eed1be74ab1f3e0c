#pragma once

#include "terminal/key_decoder.h"

namespace lumivant {

// Tells the running curses screen the key sequences common terminals send beyond what their
// descriptions name, and unbinds those that would split a key into several (the numeric keypad
// in application mode, a mouse report); gives the key codes it assigned at run time to the
// Ctrl keys of the entry editor.
RuntimeKeyCodes DefineKeySequences();

}  // namespace lumivant
