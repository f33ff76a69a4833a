// The services the date code takes from its host, and nothing else: the
// profile reader, the formatted print, the string-resource loader, the
// load-time segment hook and the vector-path request.  One implementation per target under
// src/platform/<target>/, chosen by the build; the formatted print is the
// library's own on every target (src/platform/common/).  Only files in
// src/platform/ include operating-system headers.
#pragma once

#include <cstdint>

namespace temprix::platform {

// Stores the value of `key` in `section`, or `fallback` when the key is
// absent, cut to capacity - 1 characters and ended by a NUL.  Returns the
// characters stored.  capacity >= 1.  Allocates nothing.
int read_profile_string(const char *section, const char *key,
                        const char *fallback, char *buffer, int capacity);

// Prints `format` into `buffer` with its conversions replaced by a, b and c
// in turn.  The conversions are exactly "%d", "%02d" (zero-padded to width
// 2, the sign first) and "%4d" (space-padded to width 4); every other
// character, '%' included, is copied.  A conversion after the third prints
// nothing.  Ends with a NUL and returns the characters before it.  The
// buffer must hold strlen(format) + 18 + 1 characters.
std::int16_t format_three(char *buffer, const char *format, std::int16_t a,
                          std::int16_t b, std::int16_t c);

// The same print for a format held in a 20-character array, as the format
// state keeps it: may read the whole array, bytes after the NUL included,
// and so recognises the common formats at once.
std::int16_t format_three_array(char *buffer, const char (&format)[20], std::int16_t a,
                                std::int16_t b, std::int16_t c);

// The common formats that format_three_array recognises whole: a, b and c
// of two characters each ("%02d?%02d?%02d", 8 characters printed), two,
// two and four ("%02d?%02d?%4d", 10) or four, two and two
// ("%4d?%02d?%02d", 10), where each '?' is one character other than the
// NUL, the format's two separators.  For such a format, format_three_array
// prints exactly the values' digits and the separators in that layout
// whenever every two-character value is in [0, 99] and every
// four-character one in [1000, 9999]; otherwise it interprets the format.
// A caller that prints many values under one format (a column) reads the
// layout once and writes the digits itself.
enum class ThreeShape : std::uint8_t { none, two_two_two, two_two_four, four_two_two };
struct ThreeLayout {
  ThreeShape shape;
  char first_separator;   // not NUL when shape is not none
  char second_separator;  // not NUL when shape is not none
};
ThreeLayout format_three_layout(const char (&format)[20]) noexcept;

// Copies string `id` of the module `instance` into the buffer: at most
// capacity - 1 characters and a NUL.  Returns the characters copied; 0 for a
// missing string, with "" stored.  A capacity of 0 or less writes nothing.
std::int16_t load_string(const void *instance, std::int16_t id, char *buffer,
                         std::int16_t capacity);

// The name of the vector path the host asks the column functions to stay
// at or below ("portable", "sse41", "avx2", "avx512"), or NULL for no
// request.  Read once, on the first column call.
const char *simd_level_request();

// The data-segment unlock that the load entry and the unload entry make.
// Segments are not locked on flat-memory targets, so this only counts the
// calls, which the lifecycle tests observe.
void unlock_data_segment();
long unlock_data_segment_calls();

}  // namespace temprix::platform
