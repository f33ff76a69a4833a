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
