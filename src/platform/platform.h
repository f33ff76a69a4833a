// The services the date code takes from its host, and nothing else: the
// profile reader, the formatted print, the string-resource loader, the
// load-time segment hook and the vector-path request.  One implementation per target under
// src/platform/<target>/, chosen by the build; the formatted print is the
// library's own on every target (src/platform/common/).  Only files in
// src/platform/ include operating-system headers.
#pragma once

#include <cstdint>
#include <cstring>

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

// The three formats that short-date patterns make most, recognised once so
// that a printer can keep the result and skip the recognition on every
// call: "%02d?%02d?%02d", "%02d?%02d?%4d" and "%4d?%02d?%02d", where each
// '?' is one character other than NUL (the two separators).
enum class ThreeKind : std::uint8_t { kOther = 0, kTwoTwoTwo, kTwoTwoFour, kFourTwoTwo };
struct ThreeShape {
  ThreeKind kind;
  char first_separator;   // NUL for kOther
  char second_separator;  // NUL for kOther
  char unused;            // 0: makes the shape one whole 32-bit word
};
ThreeShape three_shape_of(const char (&format)[20]);

// format_three() of the format that `shape` stands for; shape.kind is not
// kOther.  The same result for every value of a, b and c.
std::int16_t format_three_shaped(char *buffer, ThreeShape shape, std::int16_t a,
                                 std::int16_t b, std::int16_t c);

// The same for a shape whose kind is known where it is called, inline: the
// one writer of the three layouts' digits (format_three_shaped is a switch
// over it; the column printer calls it per layout).  Writes at most 20
// characters and a NUL.
namespace three_detail {
// "00" to "99".
inline constexpr auto kPairs = [] {
  struct {
    char of[100][2];
  } pairs{};
  for (int i = 0; i < 100; ++i)
    pairs.of[i][0] = static_cast<char>('0' + i / 10), pairs.of[i][1] = static_cast<char>('0' + i % 10);
  return pairs;
}();
// Stores the pair of v in [0, 99] and returns the end.
[[gnu::always_inline]] inline char *put_two(char *out, std::int16_t v) noexcept {
  std::memcpy(out, kPairs.of[v], 2);
  return out + 2;
}
constexpr bool two_digits(std::int16_t v) noexcept { return static_cast<std::uint16_t>(v) <= 99; }
constexpr bool four_digits(std::int16_t v) noexcept { return v >= 1000 && v <= 9999; }
// format_three() of the shape's format rebuilt, for values outside the
// widths the layouts fill without padding.  Out of line and cold.
std::int16_t format_three_rebuilt(char *buffer, ThreeShape shape, std::int16_t a, std::int16_t b,
                                  std::int16_t c);
}  // namespace three_detail

// Vouched: the caller knows that every value printed with "%02d" lies in
// [0, 99] (a printer of real dates: months, days, years modulo 100), so
// only a four-digit field's range is tested.
template <ThreeKind Kind, bool Vouched = false>
[[gnu::always_inline]] inline std::int16_t format_three_of_kind(char *buffer, ThreeShape shape,
                                                               std::int16_t a, std::int16_t b,
                                                               std::int16_t c) noexcept {
  using namespace three_detail;
  static_assert(Kind != ThreeKind::kOther);
  const auto two = [](std::int16_t v) { return Vouched || two_digits(v); };
  // Each layout prints exactly what the general loop would: the separators
  // are copied, and a value fills its conversion's width with no padding
  // only in the ranges tested; other values take the general loop.
  char *out = buffer;
  if constexpr (Kind == ThreeKind::kTwoTwoTwo) {  // "aa?bb?cc"
    if (two(a) && two(b) && two(c)) {
      out = put_two(out, a);
      *out++ = shape.first_separator;
      out = put_two(out, b);
      *out++ = shape.second_separator;
      out = put_two(out, c);
      *out = '\0';
      return 8;
    }
  } else if constexpr (Kind == ThreeKind::kTwoTwoFour) {  // "aa?bb?cccc"
    if (two(a) && two(b) && four_digits(c)) {
      out = put_two(out, a);
      *out++ = shape.first_separator;
      out = put_two(out, b);
      *out++ = shape.second_separator;
      out = put_two(out, static_cast<std::int16_t>(c / 100));
      out = put_two(out, static_cast<std::int16_t>(c % 100));
      *out = '\0';
      return 10;
    }
  } else {  // "aaaa?bb?cc"
    if (four_digits(a) && two(b) && two(c)) {
      out = put_two(out, static_cast<std::int16_t>(a / 100));
      out = put_two(out, static_cast<std::int16_t>(a % 100));
      *out++ = shape.first_separator;
      out = put_two(out, b);
      *out++ = shape.second_separator;
      out = put_two(out, c);
      *out = '\0';
      return 10;
    }
  }
  return format_three_rebuilt(buffer, shape, a, b, c);
}

// Copies string `id` of the module `instance` into the buffer: at most
// capacity - 1 characters and a NUL.  Returns the characters copied; 0 for a
// missing string, with "" stored.  A capacity of 0 or less writes nothing.
std::int16_t load_string(const void *instance, std::int16_t id, char *buffer,
                         std::int16_t capacity);

// The name of the vector path the host asks the column functions to stay
// at or below ("portable", "sse41", "avx2", "avx512"), or NULL for no
// request.  Read once, on the first column call.
const char *simd_level_request();

// Frees what the host filled through the host API (the Linux profile and
// string tables) when the library is unloaded, so that dlclose leaves
// nothing of it allocated; a call after it finds both empty.  Linux only:
// the ELF unload entry calls it (Windows keeps its own profile).
void release_host_stores();

// The data-segment unlock that the load entry and the unload entry make.
// Segments are not locked on flat-memory targets, so this only counts the
// calls, which the lifecycle tests observe.
void unlock_data_segment();
long unlock_data_segment_calls();

}  // namespace temprix::platform
