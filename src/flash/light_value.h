#pragma once

namespace lumivant {

// The absolute light value of a flash unit: its guide number squared, over the film speed for
// which that guide number holds. A film speed of 0 raises "Division by zero" ("Overflow" with a
// guide number of 0 as well); a value beyond the single range raises "Overflow".
float LightValue(float guide_number, float film_speed);

// The guide number that a light value gives at a film speed: the square root of their product.
// A negative product (a negative light value or film speed) raises "Illegal function call".
float GuideNumberAt(float light_value, float film_speed);

}  // namespace lumivant
