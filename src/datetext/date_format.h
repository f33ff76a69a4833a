// A date format, the one type for it: the order of the fields, the print
// format for the three numbers (which holds the fields' widths), the year
// digits, the separator, the pattern it was built from and the first year
// of the two-digit window.  Built and checked once (build_format_state,
// date_format_of_pattern in datetext.h); read by the scanner, the printers,
// the strict reading and the column kernels alike, and published whole as
// the shared settings (format_state.cpp).  Plain types only, no function:
// the column kernel files, compiled for their instruction sets, include it.
#pragma once

#include <cstdint>

namespace temprix {

// The order of the three fields.  The pattern's first character decides it
// once, when a format is built: 'M' is month, day, year; 'd' day, month,
// year; any other character, NUL included, year, month, day (case
// matters).  year_month_day is 0, so that the all-zero state at load reads
// and prints in the order its NUL letter names.
enum class FieldOrder : std::uint8_t { year_month_day = 0, month_day_year = 1, day_month_year = 2 };

// The format state: what the pattern and the separator make.  Plain data
// so that a whole state can be copied out and published at once
// (format_state.cpp); without member initialisers, so that a copy being
// filled is not zeroed first: write FormatState{} for an empty one.  The
// output format comes first, at offset 0, so that its first 16 bytes are
// the first two words of the published copy (the printer reads them as two
// words).
struct FormatState {
  char output_format[20];    // at most 19 characters and a NUL
  FieldOrder order;          // from the pattern's first character
  std::int16_t year_digits;  // 2 or 4 once loaded
  char separator[2];         // at most 1 character and a NUL
  char pattern[12];          // at most 11 characters and a NUL
  char unused[2];            // makes the state five whole words
};
static_assert(sizeof(FormatState) == 40);

// A date format as one value: the format state and the first year of the
// two-digit window.  The shared settings are one published value of it
// (format_state.cpp: INITDATE writes its format state, SETBASEYEAR and
// temprix_set_year_window its window), and a caller's temprix_format holds
// one.  Whole 8-byte words, so that it is published word by word.
struct DateFormat {
  FormatState format;
  std::int16_t first_year;  // [1500, 9900]
  char unused[6];           // makes the value six whole words
};
static_assert(sizeof(DateFormat) == 48);

}  // namespace temprix
