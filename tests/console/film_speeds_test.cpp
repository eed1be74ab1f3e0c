/*
 * Checks a cursor that hands out the values of FILM_SPEEDS one by one and can be set back.
 */
#include "console/film_speeds.h"

#include <gtest/gtest.h>

#include "console/error.h"
#include "support/raised_code.h"

namespace lumivant {
namespace {

using testing::RaisedCode;

TEST(FilmSpeedCursorTest, ReadsTheThirtySpeedsInOrderThenStandsPastTheEnd) {
  FilmSpeedCursor cursor;
  EXPECT_EQ(cursor.position(), 1);
  for (std::size_t i = 0; i < FILM_SPEEDS.size(); ++i) {
    EXPECT_EQ(cursor.Read(), FILM_SPEEDS[i]);
  }
  // Positions count from 1 and name the next read, so thirty reads leave 31.
  EXPECT_EQ(cursor.position(), 31);
  EXPECT_EQ(RaisedCode([&] { cursor.Read(); }), kOutOfData);
  cursor.SetBackToFirst();
  EXPECT_EQ(cursor.Read(), 6.0f);
  EXPECT_EQ(cursor.Read(), 8.0f);
  EXPECT_EQ(cursor.position(), 3);
}

}  // namespace
}  // namespace lumivant
