/*
 * Turns the entered flash units into a table of guide numbers at one film speed. ComputeFlashTable
 * does all the arithmetic, and the two layout functions only arrange its stored values as
 * statements. Both layouts share the heading and row builders, which keeps the columns of screen
 * and paper alike.
 */
#include "flash/flash_table.h"

#include "console/arithmetic.h"
#include "flash/flash_rules.h"
#include "flash/light_value.h"

namespace lumivant {

namespace {

Statement Heading() {
  return {{"FLASH NAME", NextZone},
          {"LIGHT VALUE", NextZone},
          {"", NextZone},
          {"A.S.A.", NextZone},
          {"CORRECT GUIDE #", EndLine}};
}

Statement UnitRow(const FlashTableRow& row, float table_film_speed) {
  return {{row.description, NextZone},
          {row.light_value, NextZone},
          {"", NextZone},
          {table_film_speed, NextZone},
          {row.guide_number, EndLine}};
}

Statement TotalRow(const FlashTableValues& values) {
  return {{"ALLFLASH", NextZone},
          {values.total_light_value, NextZone},
          {"", NextZone},
          {values.table_film_speed, NextZone},
          {values.total_guide_number, EndLine}};
}

}  // namespace

FlashTableValues ComputeFlashTable(const FlashTable& table, float table_film_speed,
                                   FlashRows rows) {
  FlashTableValues values;
  values.table_film_speed = table_film_speed;
  for (const FlashUnit& unit : table) {
    // A unit entered with a guide number of 0 has a light value of 0 too, so it is treated like an
    // empty slot. With light values 5, 0, 7 the screen gets one row and the paper two, while the
    // total is 12 on both.
    if (unit.light_value == 0) {
      if (rows == FlashRows::Shown) break;
      continue;
    }
    values.rows.push_back(
        {unit.description, unit.light_value, GuideNumberAt(unit.light_value, table_film_speed)});
  }
  // Every slot counts, in slot order, each sum stored before the next is added.
  float total = 0;
  for (const FlashUnit& unit : table) total = Store(Extended{unit.light_value} + total);
  values.total_light_value = total;
  // Light values add up, guide numbers do not: at film speed 100, units of 9 and 16 have guide
  // numbers 30 and 40, and their total of 25 gives 50, not 70.
  values.total_guide_number = GuideNumberAt(total, table_film_speed);
  return values;
}

std::vector<Statement> FlashTableLines(const FlashTableValues& values) {
  std::vector<Statement> lines = {Heading()};
  AppendScreenRule(lines);
  for (const FlashTableRow& row : values.rows) {
    lines.push_back(UnitRow(row, values.table_film_speed));
  }
  AppendScreenRule(lines);
  lines.push_back(TotalRow(values));
  return lines;
}

std::vector<Statement> FlashTablePrinterCopy(const FlashTableValues& values) {
  std::vector<Statement> copy = {{{"", EndLine}}, {{"", EndLine}}, Heading()};
  AppendPrinterRule(copy);
  for (const FlashTableRow& row : values.rows) {
    copy.push_back(UnitRow(row, values.table_film_speed));
  }
  AppendPrinterRule(copy);
  copy.push_back(TotalRow(values));
  return copy;
}

}  // namespace lumivant
