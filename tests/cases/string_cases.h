// Texts as the ways in that take strings of characters hand them over
// (Python's str, JavaScript's strings, SQL's TEXT), with what each names
// under the default settings (MM/dd/yy, "/", the 1900 window).  The rule
// they share: each character U+0000 to U+00FF is one byte (latin-1), and
// text with a character beyond names no date, wherever it stands.  The
// texts are UTF-8 here; cases_json.cpp prints them as JSON strings of
// their characters.  The C and C++ interfaces read bytes, not characters,
// and have no such rule.
#pragma once

#include <cstdint>
#include <string_view>

namespace temprix_cases {

struct StringTextCase {
  const char *what;
  std::string_view text;  // UTF-8; may hold U+0000
  std::int32_t lenient;   // TOJUL's day number
  const char *strict;     // the strict reading: "ok", "malformed" or "not-a-date"
};

using namespace std::string_view_literals;

inline constexpr StringTextCase kStringTexts[] = {
    {"the plain form", "12/25/93"sv, 150186, "ok"},
    {"a character above U+00FF anywhere names no date", "12/25/93\u20ac"sv, 0, "malformed"},
    {"so does one before the date", "\u20ac12/25/93"sv, 0, "malformed"},
    {"so does a bidi mark", "\u200f12/25/93"sv, 0, "malformed"},
    {"so does a character beyond U+FFFF", "12/25/93\U0001f4c5"sv, 0, "malformed"},
    {"a character is not read as its low byte", "12\u012f25\u012f93"sv, 0, "malformed"},
    {"U+00FF is one byte, read after the third field", "12/25/93\u00ff"sv, 150186, "malformed"},
    {"a latin-1 character ends a field as any non-digit", "12\u00b725\u00b793"sv, 150186,
     "malformed"},
    {"so does a latin-1 letter", "12\u00e925\u00e993"sv, 150186, "malformed"},
    {"latin-1's superscript digits are no digits", "12/25/\u00b9\u00b3"sv, 116218, "malformed"},
    {"U+0000 ends the text for the lenient reading; strict, text follows the date",
     "12/25/93\0xyz"sv, 150186, "malformed"},
    {"even a U+0000 alone after the date", "12/25/93\0"sv, 150186, "malformed"},
    {"a U+0000 inside the date ends it early", "12/25\00093"sv, 0, "malformed"},
    {"a character above U+00FF after a U+0000 still names no date", "12/25/93\0\u20ac"sv, 0,
     "malformed"},
    {"the empty text", ""sv, 0, "malformed"},
};

}  // namespace temprix_cases
