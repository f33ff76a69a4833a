// The short-date settings that a locale's date format (the strftime text of
// LC_TIME's D_FMT) stands for.  Pure; shared by locale.cpp and its tests.
#pragma once

namespace temprix::platform {

// A short-date pattern ("dd.MM.yyyy") and its separator ("."), as the
// profile keys intl/sShortDate and intl/sDate hold them.
struct ShortDateSettings {
  char pattern[12] = {};   // at most 11 characters: the longest is 10
  char separator[2] = {};  // exactly one character once mapped
};

// Maps a D_FMT text to a pattern and separator.  The text must be exactly
// three conversions, one each for day, month and year, with the same one
// separator character between them and nothing before or after:
//   %d -> dd   %e, %-d -> d   %m -> MM   %-m -> M   %y -> yy   %Y -> yyyy
// or, as the whole text, %D (MM/dd/yy, "/") or %F (yyyy-MM-dd, "-").
// The separator is a printable ASCII character other than a letter, a digit
// or '%' (a space counts).  Anything else (month or day names, other
// conversions or flags, two different separators, two characters between
// fields, multi-byte text, a separator after the last field) is not clean:
// returns false and leaves `out` unchanged.
//   "%d.%m.%Y"   -> "dd.MM.yyyy", "."     "%-d.%-m.%Y" -> "d.M.yyyy", "."
//   "%Y年%m月%d日" -> false                  "%d %b, %Y"  -> false
bool short_date_from_d_fmt(const char *d_fmt, ShortDateSettings &out) noexcept;

}  // namespace temprix::platform
