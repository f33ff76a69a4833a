// Behaviour tables for the date-text exports, shared by the native tests
// and the Windows tests (plain data: no test framework).  Each row names
// the profile settings it runs under: a NULL pattern or separator means the
// key is absent from the profile, so the default applies.
#pragma once

#include <cstdint>

namespace temprix_cases {

// NULL and "" mean different things. With an absent key the default applies, while an empty string
// is used as it stands: in kStrDate an empty pattern prints nothing and an empty separator turns
// the whole pattern into one field.
struct Settings {
  const char *pattern;    // intl/sShortDate, or NULL for absent
  const char *separator;  // intl/sDate, or NULL for absent
};

// Both keys absent. Rows using it expect month/day/two-digit year, such as "12/25/93", so their
// results depend on the profile really lacking both keys.
inline constexpr Settings kDefaults{nullptr, nullptr};

// The numbers are signed 16-bit and need not form a date, since formatting is expected to print
// whatever it is given.
struct StrDateCase {
  const char *what;
  Settings settings;
  std::int16_t month, day, year;
  const char *expected;
};

// Two-digit years are the remainder by 100 with its sign kept: -1993 gives -93 and -32768 gives
// -68. Field order follows the pattern's first letter, and one that is neither M nor d puts the
// year first, so "mm/dd/yy" gives "93/12/25". In the last row the cut to 11 characters leaves
// "MM/dd/yyyy/", which is why the final separator is printed but no second day.
inline constexpr StrDateCase kStrDate[] = {
    {"default format", kDefaults, 12, 25, 1993, "12/25/93"},
    {"two-digit year of 2005", kDefaults, 1, 5, 2005, "01/05/05"},
    {"two-digit year drops the century", kDefaults, 1, 5, 1905, "01/05/05"},
    {"numbers are not validated", kDefaults, 100, 5, 1993, "100/05/93"},
    {"the year remainder keeps its sign", kDefaults, 12, 25, -1993, "12/25/-93"},
    {"a negative number fills the zero-padded width", kDefaults, -5, 7, 1993, "-5/07/93"},
    {"space padding comes before the sign", {"MMM/dd/yy", "/"}, -5, 7, 1993, "  -5/07/1993"},
    {"extreme numbers", kDefaults, -32768, 32767, -32768, "-32768/32767/-68"},
    {"day first, four-digit year", {"dd.MM.yyyy", "."}, 12, 25, 1993, "25.12.1993"},
    {"year first, two-digit year", {"yy-MM-dd", "-"}, 12, 25, 1993, "93-12-25"},
    {"one-letter fields are not padded", {"M/d/yy", "/"}, 1, 5, 2005, "1/5/05"},
    {"day first, one-letter fields", {"d/M/yy", "/"}, 1, 5, 2005, "5/1/05"},
    {"ISO order", {"yyyy-MM-dd", "-"}, 1, 5, 1993, "1993-01-05"},
    {"a three-digit year is padded with a blank", {"MM/dd/yyyy", "/"}, 12, 25, 993,
     "12/25/ 993"},
    {"a negative three-digit year fills the width", {"MM/dd/yyyy", "/"}, 12, 25, -993,
     "12/25/-993"},
    {"a five-digit year overflows the width", {"dd.MM.yyyy", "."}, 12, 25, 12345,
     "25.12.12345"},
    {"a year-first three-digit year", {"yyyy-MM-dd", "-"}, 1, 5, 582, " 582-01-05"},
    {"a three-letter month prints the year whole", {"MMM/dd/yy", "/"}, 12, 25, 1993,
     "  12/25/1993"},
    {"a trailing separator is printed", {"MM/dd/yy/", "/"}, 12, 25, 1993, "12/25/93/"},
    {"an empty pattern prints nothing", {"", "/"}, 12, 25, 1993, ""},
    {"a leading separator is an empty year field", {"/MM/dd/yy", "/"}, 12, 25, 1993,
     "1993/12/25/"},
    {"the order letter is case-sensitive", {"mm/dd/yy", "/"}, 12, 25, 1993, "93/12/25"},
    {"a pattern without the separator is one field", {"dd.MM.yy", "/"}, 12, 25, 1993,
     "  25"},
    {"an empty separator makes one field", {"M/d/yy", ""}, 12, 25, 1993, "  12"},
    {"a '%' separator is printed as itself", {"MM%dd%yy", "%"}, 12, 25, 1993,
     "12%25%93"},
    {"conversions after the third print nothing", {"MM/dd/yy/MM", "/"}, 12, 25, 1993,
     "12/25/93/"},
    {"only the first separator character counts", {"MM-dd-yy", "-/"}, 12, 25, 1993,
     "12-25-93"},
    {"a pattern is cut to 11 characters", {"MM/dd/yyyy/dd", "/"}, 12, 25, 1993,
     "12/25/1993/"},
};

// The length counts the characters without the terminator, 8 for "12/25/93", and is 0 exactly
// where the expected text is empty.
struct ToDateCase {
  const char *what;
  Settings settings;
  std::int32_t day_number;
  const char *expected;
  std::int16_t length;
};

// The valid range is 0 to 11390164, whose end is 31 December 32767, the largest year a signed
// 16-bit number holds. The rows at -1 and 11390165 pin both edges. Day 0 prints as 10/15/82 here,
// although kToJul expects the text 10/15/1582 to give 0 as no date, so the two directions do not
// mirror each other at 0.
inline constexpr ToDateCase kToDate[] = {
    {"a date in 1993", kDefaults, 150186, "12/25/93", 8},
    {"day 0 is 15 October 1582", kDefaults, 0, "10/15/82", 8},
    {"day 1", kDefaults, 1, "10/16/82", 8},
    {"a negative day number prints nothing", kDefaults, -1, "", 0},
    {"the last date", {"MM/dd/yyyy", "/"}, 11390164, "12/31/32767", 11},
    {"past the last date prints nothing", kDefaults, 11390165, "", 0},
    {"the largest day number prints nothing", kDefaults, INT32_MAX, "", 0},
    {"day first", {"dd.MM.yyyy", "."}, 152443, "29.02.2000", 10},
};

// An expected 0 means that the text names no date; the first day a text can name is 1. The century
// is a count of hundreds, so 19 stands for a base year of 1900.
struct ToJulCase {
  const char *what;
  Settings settings;
  std::int16_t century;  // SETBASEYEAR before the call
  const char *text;      // NULL for a null pointer
  std::int32_t expected;
};

// Fields are runs of digits, and one non-digit ends each. In " 12/25/93" the space ends an empty
// month, so the month is 0 and the text is refused. A field stops after 10 digits and the next
// character is consumed as its end: "000000001225/93" gives month 12, drops a 2 and reads day 5,
// so 150166 is 5 December 1993, 20 days before the 25th. Values wrap to signed 16 bits: 67529 less
// 65536 is 1993, while 40000 becomes -25536.
inline constexpr ToJulCase kToJul[] = {
    {"two-digit year", kDefaults, 19, "12/25/93", 150186},
    {"the separator plays no part: dash", kDefaults, 19, "12-25-93", 150186},
    {"the separator plays no part: space", kDefaults, 19, "12 25 93", 150186},
    {"a three-digit year gets 1000 added", kDefaults, 19, "12/25/993", 150186},
    {"the largest three-digit year gets 1000 added", kDefaults, 19, "12/25/999", 152377},
    {"the smallest three-digit year gets 1000 added", kDefaults, 19, "12/25/100", 0},
    {"a four-digit year", kDefaults, 19, "12/25/1993", 150186},
    {"text after the third field is ignored", kDefaults, 19, "12/25/93xyz", 150186},
    {"a trailing separator is ignored", kDefaults, 19, "12/25/93/", 150186},
    {"a leading space shifts the fields", kDefaults, 19, " 12/25/93", 0},
    {"a sign is no digit", kDefaults, 19, "+12/25/93", 0},
    {"an empty second field is day 0", kDefaults, 19, "12//25/93", 0},
    {"29 February of a common year", kDefaults, 19, "2/29/1900", 0},
    {"29 February of a leap year", kDefaults, 19, "2/29/2000", 152443},
    {"day past the month's end", kDefaults, 19, "1/32/99", 0},
    {"month 13", kDefaults, 19, "13/1/99", 0},
    {"month 0", kDefaults, 19, "0/1/99", 0},
    {"30 February", kDefaults, 19, "2/30/93", 0},
    {"15 October 1582 is no date", kDefaults, 19, "10/15/1582", 0},
    {"16 October 1582 is the first", kDefaults, 19, "10/16/1582", 1},
    {"a three-digit year in 1582", kDefaults, 19, "12/25/582", 71},
    {"year 100 becomes 1100", kDefaults, 19, "12/25/100", 0},
    {"year 581 becomes 1581", kDefaults, 19, "12/25/581", 0},
    {"a year before the calendar", kDefaults, 19, "12/25/1581", 0},
    {"year 0 takes the base century", kDefaults, 19, "12/25/0", 116218},
    {"year 00 takes the base century", kDefaults, 19, "12/25/00", 116218},
    {"an empty year field is year 0", kDefaults, 19, "12/25/x", 116218},
    {"the last date", kDefaults, 19, "12/31/32767", 11390164},
    {"32768 reads as a negative year", kDefaults, 19, "1/1/32768", 0},
    {"a null pointer", kDefaults, 19, nullptr, 0},
    {"three empty fields", kDefaults, 19, "abc", 0},
    {"a field is read modulo 65536", kDefaults, 19, "1/1/67529", 149828},
    {"40000 reads as a negative year", kDefaults, 19, "1/1/40000", 0},
    {"a field is cut to 10 digits", kDefaults, 19, "000000001225/93", 150166},
    {"the empty text", kDefaults, 19, "", 0},
    {"text that ends before its third field", kDefaults, 19, "12/25", 0},
    {"text that ends right after the second field", kDefaults, 19, "12/25/", 0},
    {"characters above 127 are not digits", kDefaults, 19, "12/25/\xb9\xb3", 116218},
    {"a later base century", kDefaults, 20, "12/25/05", 154569},
    {"a four-digit year ignores the base century", kDefaults, 20, "12/25/1905", 118044},
    {"the earliest base century", kDefaults, 15, "12/25/93", 4089},
    {"1581 lies before the calendar", kDefaults, 15, "12/25/81", 0},
    {"day first", {"dd/MM/yy", "/"}, 19, "25/12/93", 150186},
    {"day first rejects month-first text", {"dd/MM/yy", "/"}, 19, "12/25/93", 0},
    {"year first", {"yy/MM/dd", "/"}, 19, "93/12/25", 150186},
    {"year first with a four-digit year", {"yy/MM/dd", "/"}, 19, "1993/12/25", 150186},
    {"the order letter is case-sensitive", {"mm/dd/yy", "/"}, 19, "93/12/25", 150186},
};

// A success answers with the century in force before the call, not the new one, and a refusal
// answers -1.
struct SetBaseYearCase {
  const char *what;
  std::int16_t century;
  std::int16_t expected;  // with the base year at 1900 before the call
};

// Accepted centuries run from 15 to 99. Every accepted row expects 19, so a test has to put the
// base year back to 1900 before each row, or the row after "20" would get 20.
inline constexpr SetBaseYearCase kSetBaseYear[] = {
    {"a later century returns the previous one", 20, 19},
    {"the latest century", 99, 19},
    {"the earliest century", 15, 19},
    {"the same century", 19, 19},
    {"below the range", 14, -1},
    {"above the range", 100, -1},
    {"zero", 0, -1},
    {"negative", -19, -1},
    {"the most negative", -32768, -1},
};

// The call rewrites its text in place, so a test must pass a writable copy and not the literal.
// The copy needs room for the longer of the two texts plus the terminator: "2/1/93" grows from 6
// to 8 characters.
struct LastDayCase {
  const char *what;
  Settings settings;
  const char *text;
  const char *rewritten;  // the buffer afterwards
  std::int32_t expected;
};

// The result is written in the profile's pattern, not in the form of the input, so "2/10/2000"
// comes back as "02/29/00". The expected number is that of the month's last day: 25 December 1993
// is 150186, and the 31st is 6 more, 150192. Where 0 is expected, the buffer must be unchanged.
inline constexpr LastDayCase kLastDay[] = {
    {"the text may grow", kDefaults, "2/1/93", "02/28/93", 149886},
    {"a leap February", kDefaults, "2/10/2000", "02/29/00", 152443},
    {"December", kDefaults, "12/5/99", "12/31/99", 152383},
    {"late in the month", kDefaults, "12/25/93", "12/31/93", 150192},
    {"the first month of the calendar", kDefaults, "10/16/1582", "10/31/82", 16},
    {"invalid text is left as it was", kDefaults, "2/30/93", "2/30/93", 0},
    {"short text is left as it was", kDefaults, "12/25", "12/25", 0},
    {"the empty text", kDefaults, "", "", 0},
    {"the last month", {"MM/dd/yyyy", "/"}, "12/1/32767", "12/31/32767", 11390164},
    {"day first, four-digit year", {"dd.MM.yyyy", "."}, "1.2.2000", "29.02.2000", 152443},
};

// Texts longer than the 16 bytes a vector lane of the column readers
// loads: a date, then `filler` up to `length` bytes in all, `count` copies
// of it in one call (8 or more reach the vector paths), which must read as
// TOJUL and its strict form read the whole text.  Lengths 8 to 16 bytes
// past a multiple of 256 are where a length cut to its low byte reads the
// text as its first few bytes: "12/25/1993" and 254 spaces as "12/25/19",
// 25 December 1919.
struct LongTextCase {
  // A row describes a text to be built, since the longest would be unwieldy as a literal.
  const char *what;
  Settings settings;
  const char *date;
  char filler;
  // The filler takes up what the date leaves: 264 bytes with the 10 of "12/25/1993" means 254
  // spaces.
  std::uint32_t length;  // of the whole text, the date included
  // The count of 17 is no multiple of 8, so it leaves one text over after groups of 8 or 16.
  std::uint32_t count;
  std::int32_t expected;         // TOJUL
  std::int32_t expected_strict;  // temprix_tojul_strict
};

// The lenient result is the plain date in each row, as text after the third field is ignored. The
// strict one is 0 wherever spaces or x follow, and only the NUL-filled row keeps its date. 65546
// is 65536 + 10, so a length cut to 16 bits would see just "25.12.1993" and the strict form would
// wrongly accept it. 65802 is 257 times 256 plus 10, so there a cut to the low byte would leave
// exactly the date.
inline constexpr LongTextCase kLongText[] = {
    {"a four-digit year, then spaces to 264 bytes", kDefaults, "12/25/1993", ' ', 264, 8, 150186, 0},
    {"a four-digit year, then spaces to 520 bytes", kDefaults, "12/25/1993", ' ', 520, 16, 150186, 0},
    {"a two-digit year, then 255 x", kDefaults, "12/25/93", 'x', 263, 8, 150186, 0},
    {"a two-digit year, then 256 x", kDefaults, "12/25/93", 'x', 264, 8, 150186, 0},
    {"a two-digit year, then NULs to 264 bytes", kDefaults, "12/25/93", '\0', 264, 8, 150186,
     150186},
    {"a day-first four-digit year, then x to 65546 bytes", {"dd.MM.yyyy", "."}, "25.12.1993", 'x',
     65546, 17, 150186, 0},
    {"a year-first date, then spaces to 65802 bytes", {"yyyy-MM-dd", "-"}, "1993-12-25", ' ', 65802,
     17, 150186, 0},
};

}  // namespace temprix_cases
