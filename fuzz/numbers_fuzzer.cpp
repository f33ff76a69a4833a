// Fuzz target for the arithmetic exports with any 16-bit and 32-bit
// arguments: _TOJULIAN, _FROMJULIAN, ISLEAPYEAR, DAYSINMONTH, DAYOFWEEK,
// YEARNAME, DAYNAME and DAYNAMEEX, each checked against its documented
// range and against <chrono> (tests/support/civil_oracle.h).
//
// Input layout (seeds in fuzz/corpus/numbers/): three little-endian 16-bit
// numbers (month, day, year), two 32-bit day numbers, a 16-bit base string
// ID and an 8-bit capacity; short inputs are padded with zeros.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "support/civil_oracle.h"
#include "temprix.h"

namespace {

namespace oracle = temprix_oracle;

// Indexed by day number modulo 7, so the list starts with the weekday of day 0, Friday 15 October
// 1582. Day 1 gives index 1, Saturday. Reordering the list breaks the check in check_day_number.
constexpr const char *kEnglish[7] = {"Friday",  "Saturday",  "Sunday", "Monday",
                                     "Tuesday", "Wednesday", "Thursday"};

// A string table for DAYNAMEEX: IDs around 0 and at both ends of the
// 16-bit range, so that base + weekday wraps; texts of several lengths.
int g_instance;
// The text depends on the ID alone, so the table and the expected result can each compute it
// without sharing state. Multiples of 3 give an empty text; the rest are 5 to 12 characters long.
// The mask keeps negative IDs in range too: -1 & 7 is 7, so ID -1 gets eight x's.
std::string string_for(int id) {
  return id % 3 == 0 ? std::string() : "name" + std::string(static_cast<std::size_t>((id & 7) + 1), 'x');
}
bool has_string(int id) { return (id >= -8 && id <= 8) || id >= 32760 || id <= -32760; }

// The counter is an int because an int16_t could never exceed 32767 and the loop would not end.
// IDs with an empty text are not stored; the expected name for them is empty all the same.
void fill_strings() {
  for (int id = -32768; id <= 32767; ++id)
    if (has_string(id) && !string_for(id).empty())
      temprix_strings_set(&g_instance, static_cast<int16_t>(id), string_for(id).c_str());
}

void check_to_julian(int month, int day, int year) {
  const std::int64_t got = _TOJULIAN(static_cast<temprix_part_t>(month),
                                     static_cast<temprix_part_t>(day),
                                     static_cast<temprix_part_t>(year));
  // The range holds only for dates the oracle accepts; the result for a rejected date is still
  // compared with the oracle's below.
  if (!oracle::rejected(month, day, year))
    FUZZ_CHECK(got >= -319 && got <= 12425203, "_TOJULIAN(%d, %d, %d) = %lld", month, day,
               year, static_cast<long long>(got));
  const std::int64_t want = oracle::to_julian(month, day, year);
  FUZZ_CHECK(got == want, "_TOJULIAN(%d, %d, %d) = %lld, want %lld", month, day, year,
             static_cast<long long>(got), static_cast<long long>(want));
}

void check_day_number(temprix_day_t n) {
  const bool real = n >= 0 && n <= TEMPRIX_LAST_DAY;
  // Preset to -1 so that the zeros expected for an unreal day number must have been written by the
  // call.
  temprix_part_t m = -1, d = -1, y = -1;
  const int32_t jdn = _FROMJULIAN(&m, &d, &y, n);
  if (real) {
    const auto ymd = oracle::civil(n);
    // 2299161 is the Julian day number of day 0.
    FUZZ_CHECK(jdn == n + 2299161, "_FROMJULIAN(%d) returned %d", n, jdn);
    FUZZ_CHECK(m == static_cast<int>(static_cast<unsigned>(ymd.month())) &&
                   d == static_cast<int>(static_cast<unsigned>(ymd.day())) &&
                   y == static_cast<int>(ymd.year()),
               "_FROMJULIAN(%d) = %d/%d/%d", n, m, d, y);
    FUZZ_CHECK(_TOJULIAN(m, d, y) == n, "_TOJULIAN(_FROMJULIAN(%d)) = %d", n, _TOJULIAN(m, d, y));
    FUZZ_CHECK(YEARNAME(n) == y, "YEARNAME(%d) = %d", n, YEARNAME(n));
  } else {
    FUZZ_CHECK(jdn == 0 && m == 0 && d == 0 && y == 0, "_FROMJULIAN(%d) = %d, %d/%d/%d", n,
               jdn, m, d, y);
    FUZZ_CHECK(YEARNAME(n) == 0, "YEARNAME(%d) = %d", n, YEARNAME(n));
  }

  const int16_t weekday = DAYOFWEEK(n);
  // C++ division truncates toward zero, so the remainder takes the sign of n: -8 gives -1, not 6.
  // The <chrono> comparison is therefore made only from day 0 up.
  const std::int64_t truncated = std::int64_t{n} % 7;
  FUZZ_CHECK(weekday >= -6 && weekday <= 6 && weekday == truncated, "DAYOFWEEK(%d) = %d", n,
             weekday);
  if (n >= 0)
    FUZZ_CHECK(weekday == oracle::weekday_index(n), "DAYOFWEEK(%d) = %d, <chrono> says %d", n,
               weekday, oracle::weekday_index(n));

  const char *name = DAYNAME(n);
  FUZZ_CHECK(name != nullptr, "DAYNAME(%d) is NULL", n);
  // Day 0 has weekday 0 but no name, and neither have negative days. Testing n > 0 also keeps a
  // negative weekday from indexing before the array. Days past TEMPRIX_LAST_DAY still have a name.
  const char *want_name = n > 0 ? kEnglish[weekday] : "";
  FUZZ_CHECK(std::strcmp(name, want_name) == 0, "DAYNAME(%d) = \"%s\"", n, name);
}

void check_calendar_queries(int month, int year) {
  const auto m16 = static_cast<temprix_part_t>(month), y16 = static_cast<temprix_part_t>(year);
  const int16_t leap = ISLEAPYEAR(y16);
  const bool want_leap = std::chrono::year{year}.is_leap();
  FUZZ_CHECK(leap == (want_leap ? 1 : 0), "ISLEAPYEAR(%d) = %d", year, leap);

  const int16_t days = DAYSINMONTH(m16, y16);
  FUZZ_CHECK(days == 0 || (days >= 28 && days <= 31), "DAYSINMONTH(%d, %d) = %d", month, year, days);
  // std::chrono::year starts at -32767, so for year -32768 there is no valid month end to compare
  // with and only the 28 to 31 or 0 check above applies.
  if (month >= 1 && month <= 12 && year != -32768) {
    const std::chrono::year_month_day_last last{
        std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} / std::chrono::last};
    FUZZ_CHECK(days == static_cast<int>(static_cast<unsigned>(last.day())),
               "DAYSINMONTH(%d, %d) = %d", month, year, days);
  } else if (month < 1 || month > 12) {
    FUZZ_CHECK(days == 0, "DAYSINMONTH(%d, %d) = %d, not a month", month, year, days);
  }
}

void check_day_name_ex(int base_id, int capacity, temprix_day_t n) {
  // Exactly `capacity` bytes (one guard byte when it is 0 or less, which
  // must stay as it is).
  const std::size_t size = capacity > 0 ? static_cast<std::size_t>(capacity) : 1;
  // Allocated at the exact size on the heap, so that AddressSanitizer can see a write one byte
  // past the capacity.
  std::unique_ptr<char[]> buffer(new char[size]);
  std::memset(buffer.get(), 0x5A, size);
  const int16_t got = DAYNAMEEX(&g_instance, static_cast<int16_t>(base_id), buffer.get(),
                                static_cast<int16_t>(capacity), n);
  if (capacity <= 0) {
    FUZZ_CHECK(got == 0 && buffer[0] == 0x5A, "DAYNAMEEX capacity %d wrote or returned %d",
               capacity, got);
    return;
  }
  std::string want;
  if (n > 0) {
    // Base 32767 with weekday 2 makes 32769, which wraps to -32767, an ID that has the text
    // "namexx".
    const int id = static_cast<int16_t>(base_id + DAYOFWEEK(n));  // 16-bit wrap
    if (has_string(id)) want = string_for(id);
    // One byte is kept for the NUL: capacity 5 cuts "namexx" to "name" and the expected return is
    // 4. Capacity 1 leaves an empty string and 0.
    if (want.size() > size - 1) want.resize(size - 1);
  }
  FUZZ_CHECK(got == static_cast<int>(want.size()) && std::strcmp(buffer.get(), want.c_str()) == 0,
             "DAYNAMEEX(base %d, capacity %d, day %d) = %d \"%.*s\", want \"%s\"", base_id,
             capacity, n, got, static_cast<int>(size), buffer.get(), want.c_str());
}

}  // namespace

// libFuzzer calls this once before the first input; the inputs only read the table, so it is never
// refilled.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fill_strings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // 17 bytes is the whole layout: 3 * 2 + 2 * 4 + 2 + 1. Anything after that is ignored.
  std::uint8_t in[17] = {};
  std::memcpy(in, data, size < sizeof in ? size : sizeof in);
  auto i16 = [&](int at) { return static_cast<int16_t>(in[at] | (in[at + 1] << 8)); };
  // Each byte is widened to unsigned before shifting, because a promoted int shifted by 24 could
  // reach the sign bit.
  auto i32 = [&](int at) {
    return static_cast<int32_t>(static_cast<std::uint32_t>(in[at]) |
                                static_cast<std::uint32_t>(in[at + 1]) << 8 |
                                static_cast<std::uint32_t>(in[at + 2]) << 16 |
                                static_cast<std::uint32_t>(in[at + 3]) << 24);
  };
  const int month = i16(0), day = i16(2), year = i16(4);
  const temprix_day_t n1 = i32(6), n2 = i32(10);
  const int base_id = i16(14);
  // Read as signed, so capacities run from -128 to 127 and the zero-or-less case is reached as
  // well.
  const int capacity = static_cast<int8_t>(in[16]);

  check_to_julian(month, day, year);
  check_calendar_queries(month, year);
  check_day_number(n1);
  check_day_number(n2);
  // Every real day number round-trips: fold n1 into [0, TEMPRIX_LAST_DAY].
  const auto folded = static_cast<temprix_day_t>(
      (static_cast<std::int64_t>(n1) % (TEMPRIX_LAST_DAY + 1) + TEMPRIX_LAST_DAY + 1) %
      (TEMPRIX_LAST_DAY + 1));
  // The first remainder can be negative, so a full period is added before the second: n1 = -1
  // folds to TEMPRIX_LAST_DAY.
  check_day_number(folded);
  // The raw number covers negative and far-off days, the folded one a day within the calendar.
  check_day_name_ex(base_id, capacity, n1);
  check_day_name_ex(base_id, capacity, folded);
  return 0;
}
