// DAYNAMEEX over the Linux string tables that a host fills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "temprix.h"

namespace {

// Seven names at a base ID, Friday first, as DAYNAMEEX expects them.
class StringTable : public ::testing::Test {
 protected:
  int instance_ = 0;  // its address is the instance handle
  const void *handle() const { return &instance_; }
  static constexpr int16_t kBase = 100;
  static constexpr const char *kNames[7] = {"vendredi", "samedi", "dimanche", "lundi",
                                            "mardi",    "mercredi", "jeudi"};
  void SetUp() override {
    for (int16_t i = 0; i < 7; ++i)
      ASSERT_EQ(temprix_strings_set(handle(), static_cast<int16_t>(kBase + i), kNames[i]), 0);
  }
  void TearDown() override { temprix_strings_clear(handle()); }
};

struct NameCase {
  const char *what;
  int16_t base;
  int16_t capacity;
  int32_t day_number;
  const char *expected;  // NULL: the buffer must stay untouched
  int16_t result;
};

TEST_F(StringTable, DayNameEx) {
  const NameCase cases[] = {
      {"1 January 2000 asks for ID 101", kBase, 32, 152384, "samedi", 6},
      {"a Friday is the base ID", kBase, 32, 7, "vendredi", 8},
      {"a Thursday is base + 6", kBase, 32, 6, "jeudi", 5},
      {"the name is cut to capacity - 1", kBase, 4, 152384, "sam", 3},
      {"a capacity of 1 holds only the NUL", kBase, 1, 152384, "", 0},
      {"a capacity of 0 writes nothing", kBase, 0, 152384, nullptr, 0},
      {"a negative capacity writes nothing", kBase, -5, 152384, nullptr, 0},
      {"a missing ID stores the empty text", 200, 32, 152384, "", 0},
      {"day 0 has no name", kBase, 32, 0, "", 0},
      {"a negative day has no name", kBase, 32, -5, "", 0},
      {"day 0 with no room writes nothing", kBase, 0, 0, nullptr, 0},
  };
  for (const auto &c : cases) {
    char buffer[40];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(DAYNAMEEX(handle(), c.base, buffer, c.capacity, c.day_number), c.result) << c.what;
    if (c.expected == nullptr)
      EXPECT_EQ(buffer[0], '#') << c.what;
    else
      EXPECT_STREQ(buffer, c.expected) << c.what;
  }
}

TEST_F(StringTable, TheStringIdWrapsAt16Bits) {
  ASSERT_EQ(temprix_strings_set(handle(), INT16_MIN, "wrapped"), 0);
  char buffer[16];
  // 32767 + 1 (a Saturday) wraps to -32768.
  EXPECT_EQ(DAYNAMEEX(handle(), INT16_MAX, buffer, sizeof buffer, 152384), 7);
  EXPECT_STREQ(buffer, "wrapped");
}

TEST_F(StringTable, TablesBelongToTheirInstance) {
  int other = 0;
  char buffer[16];
  EXPECT_EQ(DAYNAMEEX(&other, kBase, buffer, sizeof buffer, 152384), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(temprix_strings_set(&other, 101, "Samstag"), 0);
  EXPECT_EQ(DAYNAMEEX(&other, kBase, buffer, sizeof buffer, 152384), 7);
  EXPECT_STREQ(buffer, "Samstag");
  temprix_strings_clear(&other);
  EXPECT_EQ(DAYNAMEEX(&other, kBase, buffer, sizeof buffer, 152384), 0);
  // Clearing one table leaves the other.
  EXPECT_EQ(DAYNAMEEX(handle(), kBase, buffer, sizeof buffer, 152384), 6);
}

// Clearing a table removes every id of the 16-bit range, the negative ones
// and both ends included, and nothing of a neighbouring table.  A Friday
// (day 7) asks for the base id itself, so DAYNAMEEX can look up any id.
TEST_F(StringTable, ClearingRemovesIdsAcrossTheWholeRange) {
  const int16_t ids[] = {INT16_MIN, INT16_MIN + 1, -300, -5, -1, 0, 1, 300, INT16_MAX - 1, INT16_MAX};
  int neighbour = 0;
  char buffer[16];
  for (const int16_t id : ids) {
    ASSERT_EQ(temprix_strings_set(handle(), id, "x"), 0);
    ASSERT_EQ(temprix_strings_set(&neighbour, id, "kept"), 0);
    ASSERT_EQ(DAYNAMEEX(handle(), id, buffer, sizeof buffer, 7), 1) << id;
  }
  temprix_strings_clear(handle());
  for (const int16_t id : ids) {
    EXPECT_EQ(DAYNAMEEX(handle(), id, buffer, sizeof buffer, 7), 0) << id;
    EXPECT_STREQ(buffer, "") << id;
    EXPECT_EQ(DAYNAMEEX(&neighbour, id, buffer, sizeof buffer, 7), 4) << id;
  }
  temprix_strings_clear(&neighbour);
}

TEST_F(StringTable, SetAndRemove) {
  EXPECT_EQ(temprix_strings_set(nullptr, 1, "x"), -1);
  EXPECT_EQ(temprix_strings_set(handle(), 101, "Sat"), 0);  // replaced
  char buffer[16];
  EXPECT_EQ(DAYNAMEEX(handle(), kBase, buffer, sizeof buffer, 152384), 3);
  EXPECT_EQ(temprix_strings_set(handle(), 101, nullptr), 0);  // removed
  EXPECT_EQ(DAYNAMEEX(handle(), kBase, buffer, sizeof buffer, 152384), 0);
  EXPECT_EQ(temprix_strings_set(handle(), 101, nullptr), 0);  // absent: still fine
}

TEST_F(StringTable, NullBufferWritesNothing) {
  EXPECT_EQ(DAYNAMEEX(handle(), kBase, nullptr, 32, 152384), 0);
}

}  // namespace
