/*
 * Reads the speed table in sequence; a failed read leaves the position at 31.
 */
#include "console/film_speeds.h"

#include "console/error.h"

namespace lumivant {

float FilmSpeedCursor::Read() {
  if (position_ > static_cast<int>(FILM_SPEEDS.size())) RaiseError(kOutOfData);
  return FILM_SPEEDS[static_cast<std::size_t>(position_++ - 1)];
}

}  // namespace lumivant
