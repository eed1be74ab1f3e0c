/*
 * Converts guide numbers to light values and back, computing in Extended and storing only the
 * final result as a float.
 */
#include "flash/light_value.h"

#include "console/arithmetic.h"

namespace lumivant {

float LightValue(float guide_number, float film_speed) {
  const Extended square = Extended{guide_number} * guide_number;
  return Store(Divide(square, film_speed));
}

float GuideNumberAt(float light_value, float film_speed) {
  const Extended product = Extended{light_value} * film_speed;
  return Store(SquareRoot(product));
}

}  // namespace lumivant
