#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "console/output.h"

namespace lumivant {

// One slot of the flash table: a unit as it was described, and its light value.
struct FlashUnit {
  std::string description;
  float guide_number = 0;
  float film_speed = 0;  // the ASA for which the guide number holds
  float light_value = 0;
};

inline constexpr std::size_t FLASH_SLOTS = 10;

// The units of one visit to the flash light values, slot 1 first. Every slot starts empty,
// with a light value of 0; a light value of 0 ends the units shown on the screen.
using FlashTable = std::array<FlashUnit, FLASH_SLOTS>;

// Which slots get a row: on the screen the units up to the first light value of 0, on paper
// every unit whose light value is not 0.
enum class FlashRows { Shown, Printed };

// One unit's row of the table.
struct FlashTableRow {
  std::string description;
  float light_value = 0;
  float guide_number = 0;  // at the table film speed
};

// The table at one film speed, as stored values.
struct FlashTableValues {
  float table_film_speed = 0;
  std::vector<FlashTableRow> rows;
  float total_light_value = 0;  // of all ten slots, whatever the rows show
  float total_guide_number = 0;
};

// The rows chosen by `rows` and the total at `table_film_speed`. A guide number whose square
// root cannot be taken (a negative light value or film speed) raises "Illegal function call";
// a total beyond the single range raises "Overflow".
FlashTableValues ComputeFlashTable(const FlashTable& table, float table_film_speed, FlashRows rows);

// The table as screen statements, from the cursor at the start of a row: the heading, a full
// rule, the rows, the rule again and the total row.
std::vector<Statement> FlashTableLines(const FlashTableValues& values);

// The printer copy: two empty lines, the heading, a rule of 75 dashes and its line end, the
// rows, the rule again and the total row. Each element is one printer statement, the unit that
// is sent again after a printer fault. Made from `ComputeFlashTable(..., FlashRows::Printed)`.
std::vector<Statement> FlashTablePrinterCopy(const FlashTableValues& values);

}  // namespace lumivant
