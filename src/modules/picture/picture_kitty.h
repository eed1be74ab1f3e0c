#pragma once

#include <string>
#include <string_view>

namespace lumivant {

// A PNG as one image of the kitty graphics protocol, placed at the cursor over `columns` x
// `rows` cells, which the terminal scales it to. The cursor stays where it is, so the image
// cannot scroll the screen, and the terminal sends no answer that could be taken for a key.
std::string KittyImage(std::string_view png, int columns, int rows);

}  // namespace lumivant
