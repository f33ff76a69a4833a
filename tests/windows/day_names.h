// The string IDs of the test program's own string table (day_names.rc), for
// DAYNAMEEX: seven names at a base ID, in weekday-index order from Friday,
// and one string where a base of 32767 wraps to.
#pragma once

#define TEST_DAY_NAMES_BASE 200   // 200 Friday ... 206 Thursday
#define TEST_NO_NAMES_BASE 300    // no string from 300 to 306
#define TEST_WRAPPED_ID 32768     // 32767 + 1 in 16-bit arithmetic is -32768
