#pragma once

#include <array>

namespace lumivant {

// The built-in film speeds (ASA), read one at a time through FilmSpeedCursor.
inline constexpr std::array<float, 30> FILM_SPEEDS = {
    6,   8,   10,  12,  20,  25,  32,   50,   64,   80,   100,  125,  160,  200,  250,
    320, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};

// The read position in FILM_SPEEDS: the number (1 to 30) of the value the next read gives;
// 31 after the thirtieth read, until it is set back.
class FilmSpeedCursor {
 public:
  // The value at the read position; the position advances by one. Reading past the thirtieth
  // value raises "Out of DATA".
  float Read();
  void SetBackToFirst() { position_ = 1; }
  int position() const { return position_; }

 private:
  int position_ = 1;
};

}  // namespace lumivant
