#include "flash/flash_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/error.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::RaisedCode;

// A table whose first slots hold these light values, the rest empty.
FlashTable WithLightValues(const std::vector<float>& light_values) {
  FlashTable table;
  for (std::size_t slot = 0; slot < light_values.size(); ++slot) {
    table[slot].description = std::string(1, static_cast<char>('a' + slot));
    table[slot].light_value = light_values[slot];
  }
  return table;
}

std::vector<std::string> Descriptions(const FlashTableValues& values) {
  std::vector<std::string> descriptions;
  for (const FlashTableRow& row : values.rows) descriptions.push_back(row.description);
  return descriptions;
}

// The total adds every slot, past a light value of 0 too, which ends only the screen's rows.
TEST(FlashTableTest, TheTotalCountsEverySlot) {
  const FlashTable table = WithLightValues({64, 0, 64});
  const FlashTableValues shown = ComputeFlashTable(table, 100, FlashRows::Shown);
  EXPECT_EQ(Descriptions(shown), std::vector<std::string>{"a"});
  EXPECT_EQ(shown.rows.at(0).guide_number, 80);
  EXPECT_EQ(shown.total_light_value, 128);
  // sqrt(12800) = 113.13708498..., rounded once to single precision.
  EXPECT_EQ(shown.total_guide_number, 113.137085f);
  const FlashTableValues printed = ComputeFlashTable(table, 100, FlashRows::Printed);
  EXPECT_EQ(Descriptions(printed), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(printed.total_light_value, 128);
}

// Each sum is stored as a single before the next slot is added, so a sum beyond the single range
// raises "Overflow" where it is stored, whatever the square root of the total would do after it.
TEST(FlashTableTest, ASumBeyondTheSingleRangeOverflowsWhereItIsStored) {
  struct TotalCase {
    const char* name;
    std::vector<float> light_values;
    float table_film_speed;
    std::optional<int> error;
  };
  const TotalCase cases[] = {
      // The one row shown, -1 at -1, has a root; the slots past the 0 make the total 4.5E38,
      // whose root at a negative film speed would be an illegal function call, were it not
      // stopped at the store.
      {"a total past a slot of 0, at a negative film speed",
       {-1, 0, 2.25e38f, 2.25e38f},
       -1,
       kOverflow},
      // The slot of 0 ends the rows shown before the negative light value, which has no root.
      {"a sum beyond the range on the way, though the last would fit",
       {2.25e38f, 2.25e38f, 0, -2.25e38f},
       1,
       kOverflow},
      {"a total just within the range", {1.7e38f, 1.7e38f}, 1, std::nullopt},
  };
  for (const TotalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FlashTable table = WithLightValues(c.light_values);
    EXPECT_EQ(RaisedCode([&] { ComputeFlashTable(table, c.table_film_speed, FlashRows::Shown); }),
              c.error);
  }
}

}  // namespace
}  // namespace lumivant
