// The lane algorithm of the column kernels, written once over an
// instruction set's operations and instantiated by each kernel file
// (kernels/sse41.cpp, avx2.cpp, avx512.cpp) with its own
// operations type, which lives in that file's unnamed namespace, so every
// instantiation is private to the file that is compiled for its instruction
// set.  Nothing here is an inline function outside a template.  No shared
// state.
//
// Shapes taken, in any field order and with any separator characters
// (non-digits other than the NUL): two fields of one or two digits, each
// followed by a separator, then a field of two or four digits, then the
// end of the text or any non-digit ("12/25/93", "1/5/93", "12/5/1993",
// "93-12-25", "25.12.1993x"), which are exactly the texts the scalar
// scanner reads as a whole shape (scan_common_shape and scan_narrow_shape
// in scan.h), so a lane gives the fields that scanner gives; and, in
// blocks where every text has it, the ISO shape "1993-12-25" (a
// four-digit field, two two-digit ones, then a non-digit), which the
// scanner reads field by field to the same values.  The strict
// reading takes those of them whose separators are both the settings'
// separator, that end right after the last field and, for the year-first
// order, whose last field (the day) has two digits.  Every other text, and
// every lane whose bytes cannot all be loaded inside the given buffer, is
// left to the scalar reader (kNeedsScalar).
//
// Each lane loads 16 bytes from its text's start, and only where all 16
// lie inside what the caller gave (a lane that may not load reads a block
// of zeros instead and goes to the scalar reader); bytes past the text's
// length are then taken as NULs.  The loads are plain 16-byte loads, each
// text in a 128-bit lane of its own, where one byte shuffle a text moves
// one-digit fields to two digits (widened); then a 4 x 4 transpose turns
// them into three vectors of 32-bit words (characters 0-3, 4-7 and 8-11
// of each lane), which the shape tests read a word at a time: gathers
// measured two to three times slower here, and per-lane selects of each
// character take more instructions.  Texts of at most 8 bytes (8-byte
// records, and columns of 8-byte texts back to back) are loaded 8 bytes a
// lane straight into words, and widened there by variable shifts
// (widened_eights).  Characters 0 to 10 are all the shapes look at: the
// last is the character after a four-digit year at offset 6.
//
// After the readers, loops for the compiler's vectoriser: TODATE's common
// layouts in blocks of days (columns.h says which), each the scalar
// function's steps per element, the parts by the calendar's own vector
// steps (calendar/kernels/part_arrays.h).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calendar/kernels/part_arrays.h"
#include "columns/columns.h"

namespace temprix::columns::lanes {

// The operations type provides, for N = kLanes lanes of 32 bits:
//   V, M          a vector and a lane mask
//   set1 zero add sub band bor shr<k> shl<k> mul_small
//   shr_var shl_var (each lane by its own count, a multiple of 8 in
//   [0, 32]; 32 gives 0)
//   eq gt lt_ten  (signed compares; lt_ten is unsigned x < 10)
//   mand mor mnot select bits
//   lookup(index in [0, 15], table of 16 bytes)
//   load store
//   load_eights(p, words[2]): N records of 8 bytes at p, words 0 and 1
//   and byte-wise: digit_bytes zero_bytes sub_bytes maddubs spread_low_byte
//   bytes_below
// and for the texts as loaded, each in a 128-bit lane (or register) of
// its own, in kTextRegisters registers of type T:
//   load_texts(at, t): 16 bytes at each pointer at(k)
//   words_of(t, words[3]): characters 0-3, 4-7 and 8-11 of each text, in
//     lane order
//   keep_below(t, length): NULs at and past each text's length ([0, 16])
//   text_bytes(16 bytes) add_text_bytes sub_text_bytes and_text_bytes
//   below_ten shuffle_texts (a byte shuffle inside each text's lane)
// mul_small(a, k) is exact when a and k are both in [0, 32767].
template <class Ops>
struct Lanes {
  using V = typename Ops::V;
  using M = typename Ops::M;
  using T = typename Ops::T;
  static constexpr int N = Ops::kLanes;
  static constexpr std::size_t R = Ops::kTextRegisters;
  static constexpr unsigned kAllLanes = (1u << N) - 1u;  // N <= 16
  alignas(64) static constexpr std::int32_t kLaneIndex[16] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                              8, 9, 10, 11, 12, 13, 14, 15};

  // The window's values finish_short uses, as vectors: built once before
  // a run loop, so that the loop does not rebuild them every block (GCC
  // does not hoist them: ~5% of the 8-byte loop's time).
  struct Window {
    V cut, start;            // window_cut, century_start
    V rest_first, rest_next;  // (century_start / 100) % 4, and of the next century
  };
  [[gnu::always_inline]] static inline Window window_of(const LaneSettings &s) {
    const std::int32_t century = s.century_start / 100;  // [15, 99]
    return {Ops::set1(s.window_cut), Ops::set1(s.century_start), Ops::set1(century & 3),
            Ops::set1((century + 1) & 3)};
  }

  // Reads the N texts at base + start(k) (the lanes in safe; the others
  // read zeros) and writes N results to out (and reasons, for the strict
  // reading).
  template <bool Masked, class Start>
  [[gnu::always_inline]] static inline void block(const char *base, Start start, V length, M safe,
                                                  const LaneSettings &s, std::int32_t *out,
                                                  std::uint8_t *reasons, KernelTally &tally) {
    T t[R];
    const unsigned take = Ops::bits(safe);
    if (take == kAllLanes) [[likely]] {
      Ops::load_texts([&](int k) { return base + start(k); }, t);
    } else {
      const char *texts[static_cast<std::size_t>(N)];
      for (int k = 0; k < N; ++k) texts[k] = ((take >> k) & 1u) != 0 ? base + start(k) : kZeroBytes;
      Ops::load_texts([&](int k) { return texts[k]; }, t);
    }
    if constexpr (Masked) {
      // Bytes at or past the text's length read as NULs.  The length is
      // any int32 (a column's end - start, negative in a lane that may not
      // load) and spread_low_byte keeps its low byte only, so it is
      // clamped to [0, 16] first: 264 bytes must not read as 8.
      const V sixteen = Ops::set1(kLaneBytes);
      const V clamped = Ops::select(Ops::gt(length, sixteen), sixteen,
                                    Ops::select(Ops::gt(Ops::zero(), length), Ops::zero(), length));
      Ops::keep_below(t, clamped);
    }
    decide_texts(t, safe, s, out, reasons, tally);
  }

  // Narrow fields widened: each text with its first two fields moved to
  // two digits each by a byte shuffle in its own lane, a missing tens
  // digit read as '0' ("1/5/93" becomes "01/05/93", "12/5/1993x"
  // "12/05/1993x"), so that two_digit_shape takes every text of the
  // shape scan_narrow_shape reads, with its fields.  With wide0 = whether
  // character 1 is a digit and wide1 = whether character 3 + wide0 is,
  // character j of the result is character j - 1 + wide0 for j < 3 (none,
  // a '0', for j = 0 without wide0), character j - 2 + wide0 + wide1 for j
  // >= 3 (none for j = 3 without wide1): in [0, 13] for the characters 0
  // to 10 that the shapes look at, so inside the 16 loaded.  A text of
  // any other shape becomes one that two_digit_shape turns down: its
  // fields' characters are tested where they now lie.  No branch.
  alignas(16) static constexpr std::uint8_t kZeroChars[16] = {
      '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  alignas(16) static constexpr std::uint8_t kOnes[16] = {1, 1, 1, 1, 1, 1, 1, 1,
                                                         1, 1, 1, 1, 1, 1, 1, 1};
  alignas(16) static constexpr std::uint8_t kThrees[16] = {3, 3, 3, 3, 3, 3, 3, 3,
                                                           3, 3, 3, 3, 3, 3, 3, 3};
  // The shuffle index is base + wide0 + step * wide1 (bytes, mod 256): an
  // index with its top bit set gives the byte 0, which the '0' added back
  // makes a '0'.  j = 0: 0xFF + wide0; j = 3: 0x80 + wide0 + 0x82 wide1,
  // which is 2 + wide0 with wide1 and keeps the top bit without it.
  alignas(16) static constexpr std::uint8_t kWidenBase[16] = {0xFF, 0, 1, 0x80, 2,  3,  4,  5,
                                                              6,    7, 8, 9,    10, 11, 12, 13};
  alignas(16) static constexpr std::uint8_t kWidenStep[16] = {0, 0, 0, 0x82, 1, 1, 1, 1,
                                                              1, 1, 1, 1,    1, 1, 1, 1};
  [[gnu::always_inline]] static inline T widened(T text) {
    const T zero_chars = Ops::text_bytes(kZeroChars);
    const T values = Ops::sub_text_bytes(text, zero_chars);  // digits 0-9, the NUL 0xD0
    const T digits = Ops::below_ten(values);                 // 0xFF a digit
    // 0xFF (that is, -1) in every byte of a text's lane for wide0 and
    // wide1: character 1, then character 3 - (-1) or 3 - 0.
    const T wide0 = Ops::shuffle_texts(digits, Ops::text_bytes(kOnes));
    const T wide1 =
        Ops::shuffle_texts(digits, Ops::sub_text_bytes(Ops::text_bytes(kThrees), wide0));
    const T index =
        Ops::add_text_bytes(Ops::sub_text_bytes(Ops::text_bytes(kWidenBase), wide0),
                            Ops::and_text_bytes(wide1, Ops::text_bytes(kWidenStep)));
    return Ops::add_text_bytes(Ops::shuffle_texts(values, index), zero_chars);
  }
  // The words (words_of) of the texts widened.
  [[gnu::always_inline]] static inline void widened_words(const T (&t)[R], V (&words)[3]) {
    T wide[R];
#pragma GCC unroll 8
    for (std::size_t r = 0; r < R; ++r) wide[r] = widened(t[r]);
    Ops::words_of(wide, words);
  }

  // widened for texts of at most 8 bytes in 32-bit lanes: raw[0] and
  // raw[1] hold characters 0-3 and 4-7 of each text, the characters from
  // 8 on are NULs; words gets characters 0-3, 4-7 and 8-11 of the text as
  // widened widens it.  With s = wide0 + wide1 in [0, 2], characters 0-2
  // are "0ab" or "abc" (wide0), character 3 is '0' or character 2 +
  // wide0 (wide1), and character j >= 4 is character j - 2 + s: a shift of
  // the 64 bits of raw right by 16 + 8 s, the NULs after them shifted in.
  // The same characters as widened gives a 16-byte lane with bytes 8-15
  // NUL, with a dozen operations for N texts and no byte shuffle.
  [[gnu::always_inline]] static inline void widened_eights(const V (&raw)[3], V (&words)[3]) {
    const V d0 = Ops::digit_bytes(raw[0]), d1 = Ops::digit_bytes(raw[1]);
    const M wide0 = is(d0, 0x0000FF00u, 0x0000FF00u);  // character 1 a digit
    // Character 3 + wide0 a digit: 3 or 4.
    const M wide1 = Ops::mor(Ops::mand(wide0, is(d1, 0xFFu, 0xFFu)),
                             Ops::mand(Ops::mnot(wide0), is(d0, 0xFF000000u, 0xFF000000u)));
    const V head = Ops::select(wide0, raw[0], Ops::add(Ops::template shl<8>(raw[0]),
                                                       Ops::set1('0')));
    words[0] = Ops::select(wide1, head,
                           Ops::add(Ops::band(head, Ops::set1(0x00FFFFFF)), Ops::set1(0x30000000)));
    // 16 + 8 s: 16, 24 or 32.
    const V eight = Ops::set1(8);
    const V shift = Ops::add(Ops::set1(16), Ops::add(Ops::select(wide0, eight, Ops::zero()),
                                                    Ops::select(wide1, eight, Ops::zero())));
    words[1] = Ops::bor(Ops::shr_var(raw[0], shift),
                        Ops::shl_var(raw[1], Ops::sub(Ops::set1(32), shift)));
    words[2] = Ops::shr_var(raw[1], shift);
  }

  // decide_texts for texts of at most 8 bytes in 32-bit lanes (raw[2]
  // zero), by widened_eights: the same shapes in the same order.
  [[gnu::always_inline]] static inline void decide_eights(const V (&raw)[3], M safe,
                                                          const LaneSettings &s,
                                                          std::int32_t *out,
                                                          std::uint8_t *reasons,
                                                          KernelTally &tally) {
    V words[3];
    widened_eights(raw, words);
    M four;
    const M ok = two_digit_shape(words, four);
    V f0, f1, f2;
    M shape;
    if (Ops::bits(Ops::mand(safe, Ops::mnot(ok))) != 0 &&
        four_digit_first(raw, safe, s, f0, f1, f2, shape)) {
      finish(f0, f1, f2, shape, s, out, reasons, tally);
      return;
    }
    two_digit_values(words, four, Ops::mand(safe, ok), s, f0, f1, f2, shape);
    finish(f0, f1, f2, shape, s, out, reasons, tally);
  }

  // The general block, for texts as loaded: the shapes two_digit_shape
  // takes once the fields are widened, which are the shapes
  // scan_common_shape and scan_narrow_shape read, with the same fields,
  // lane by lane; or, when some lane that may load has none of them, the
  // ISO shape in every such lane (four_digit_first).  A text of the narrow
  // shape is never of the ISO one, so the order of the two tests changes
  // no result, and with no lane that may load two_digit_shape takes the
  // block.
  [[gnu::always_inline]] static inline void decide_texts(const T (&t)[R], M safe,
                                                         const LaneSettings &s, std::int32_t *out,
                                                         std::uint8_t *reasons,
                                                         KernelTally &tally) {
    V words[3];
    widened_words(t, words);
    M four;
    const M ok = two_digit_shape(words, four);
    V f0, f1, f2;
    M shape;
    if (Ops::bits(Ops::mand(safe, Ops::mnot(ok))) != 0) {
      V raw[3];
      Ops::words_of(t, raw);
      if (four_digit_first(raw, safe, s, f0, f1, f2, shape)) {
        finish(f0, f1, f2, shape, s, out, reasons, tally);
        return;
      }
    }
    two_digit_values(words, four, Ops::mand(safe, ok), s, f0, f1, f2, shape);
    finish(f0, f1, f2, shape, s, out, reasons, tally);
  }

  // N texts of exactly 8 bytes back to back at p (N * 8 bytes, all
  // readable): "12/25/93" records and such columns.  Two or four plain
  // loads and a split of even and odd words give characters 0-3 and 4-7 of
  // each lane; characters 8 and on are the NUL after the text.
  [[gnu::always_inline]] static inline void block_of_eights(const char *p, const LaneSettings &s,
                                                            std::int32_t *out,
                                                            std::uint8_t *reasons,
                                                            KernelTally &tally) {
    V words[3];
    Ops::load_eights(p, words);
    words[2] = Ops::zero();
    if (!printed_eights(words, s, window_of(s), out, reasons, tally))
      decide_elsewhere(words, Ops::eq(Ops::zero(), Ops::zero()), s, out, reasons, tally);
  }

  // Blocks of 8-byte records from p on, `blocks` of them, through
  // printed_eights<Widen> while every lane of a block has its shape (its
  // fields widened by widened_eights first when Widen); returns how many
  // blocks it took.  A loop that calls nothing, with the settings a copy,
  // so that the settings and the constants stay in registers.  (The field
  // order is tested in the loop, a branch that is always predicted: a copy
  // of the loop per order measured no faster and cost 48 KB of code over
  // the three levels.)  The body of the two runs below, which differ in
  // how they are compiled.
  template <bool Widen>
  [[gnu::always_inline]] static inline std::size_t eights_run(const char *p, std::size_t blocks,
                                                              const LaneSettings s,
                                                              std::int32_t *out,
                                                              std::uint8_t *reasons,
                                                              KernelTally &tally) {
    KernelTally run{0, 0};
    const Window w = window_of(s);
    std::size_t b = 0;
    for (; b < blocks; ++b) {
      V words[3];
      Ops::load_eights(p + b * 8 * N, words);
      words[2] = Ops::zero();
      if constexpr (Widen) {
        const V raw[3] = {words[0], words[1], words[2]};
        widened_eights(raw, words);
      }
      const std::size_t at = b * static_cast<std::size_t>(N);
      if (!printed_eights<Widen>(words, s, w, out + at,
                                 reasons != nullptr ? reasons + at : nullptr, run))
        break;
    }
    tally.zeros += run.zeros;
    return b;
  }
  // Printed dates: inlined into its caller, which measured faster than a
  // loop of its own.
  static std::size_t run_of_eights_in(const char *p, std::size_t blocks, const LaneSettings s,
                                      std::int32_t *out, std::uint8_t *reasons,
                                      KernelTally &tally) {
    return eights_run<false>(p, blocks, s, out, reasons, tally);
  }
  // Texts whose fields widen: two_digit_shape's shape with a two-digit
  // year ("1/5/93", "12/5/93", "4/31/07" and printed dates alike); those
  // lanes get what decide_eights gives them, finish_short in place of
  // finish for such years.  noinline and flatten as run_of_sixteens_in,
  // for the same reason.
  [[gnu::flatten, gnu::noinline]] static std::size_t run_of_widened_eights(
      const char *p, std::size_t blocks, const LaneSettings s, std::int32_t *out,
      std::uint8_t *reasons, KernelTally &tally) {
    return eights_run<true>(p, blocks, s, out, reasons, tally);
  }
  // The two runs in turn: printed dates, then any whose fields widen.
  static std::size_t run_of_eights(const char *p, std::size_t blocks, const LaneSettings &s,
                                   std::int32_t *out, std::uint8_t *reasons, KernelTally &tally) {
    std::size_t b = run_of_eights_in(p, blocks, s, out, reasons, tally);
    if (b < blocks) {
      const std::size_t at = b * static_cast<std::size_t>(N);
      b += run_of_widened_eights(p + 8 * at, blocks - b, s, out + at,
                                 reasons != nullptr ? reasons + at : nullptr, tally);
    }
    return b;
  }

  // decide_eights, kept out of the loops that call it for blocks a fast path
  // turned down, so that those loops keep their constants in registers.
  [[gnu::noinline]] static void decide_elsewhere(const V (&words)[3], M safe,
                                                 const LaneSettings &s, std::int32_t *out,
                                                 std::uint8_t *reasons, KernelTally &tally) {
    decide_eights(words, safe, s, out, reasons, tally);
  }

  // The fast path of blocks of 8-byte texts: "12/25/93" in every lane
  // (every lane may load: the block is whole records).  Characters 0-3
  // "dd?d" and 4-7 "d?dd", a separator (neither digit nor NUL) at 2 and 5,
  // the NUL after them; for the strict reading both separators the
  // settings'.  These are the lanes two_digit_shape takes with a
  // two-digit last field, so the fields are its fields and finish_short
  // gives finish's results.  Returns false, with nothing written, when
  // some lane has another shape.
  // Widened: the words are widened_eights' (any text of at most 8 bytes),
  // whose character 8 is not always the NUL; the lanes then must also have
  // a non-digit there (the NUL, for the strict reading, which wants the
  // text to end after the last field), which makes them exactly the lanes
  // two_digit_shape takes with a two-digit last field (and, strict,
  // two_digit_values' ends).  A four-digit last field ("1/5/1993") turns
  // the block down: the general lanes read it.
  template <bool Widened = false>
  [[gnu::always_inline]] static inline bool printed_eights(const V (&words)[3],
                                                           const LaneSettings &s,
                                                           const Window &w,
                                                           std::int32_t *out,
                                                           std::uint8_t *reasons,
                                                           KernelTally &tally) {
    const V d0 = Ops::digit_bytes(words[0]), d1 = Ops::digit_bytes(words[1]);
    const V z0 = Ops::zero_bytes(words[0]), z1 = Ops::zero_bytes(words[1]);
    // The digit classes (0xFF a digit) with the NULs at the separators'
    // places put in (added: a byte is never both, so nothing carries): a
    // separator's place must read 00, so a digit or a NUL there fails.
    // From character 0 up: FF FF 00 FF and FF 00 FF FF.
    const V c0 = Ops::add(d0, Ops::band(z0, Ops::set1(0x00FF0000))),
            c1 = Ops::add(d1, Ops::band(z1, Ops::set1(0x0000FF00)));
    M ok = Ops::mand(Ops::eq(c0, Ops::set1(static_cast<std::int32_t>(0xFF00FFFFu))),
                     Ops::eq(c1, Ops::set1(static_cast<std::int32_t>(0xFFFF00FFu))));
    if (s.strict != 0) {
      const M sep0 = Ops::eq(Ops::band(words[0], Ops::set1(0x00FF0000)),
                             Ops::set1(s.separator << 16));
      const M sep1 = Ops::eq(Ops::band(words[1], Ops::set1(0x0000FF00)),
                             Ops::set1(s.separator << 8));
      ok = Ops::mand(ok, Ops::mand(sep0, sep1));
    }
    if constexpr (Widened) {
      const V c8 = Ops::band(words[2], Ops::set1(0xFF));
      ok = Ops::mand(ok, s.strict != 0 ? Ops::eq(c8, Ops::zero())
                                       : Ops::mnot(Ops::lt_ten(Ops::sub(c8, Ops::set1('0')))));
    }
    if (Ops::bits(ok) != kAllLanes) return false;
    // The digit pairs as in two_digit_values: [0, 99] each.
    const V m0 = Ops::maddubs(Ops::sub_bytes(words[0], '0'), 0x0A00010A);
    const V m1 = Ops::maddubs(Ops::sub_bytes(words[1], '0'), 0x010A0001);
    const V low = Ops::set1(0xFFFF);
    const V f0 = Ops::band(m0, low);
    const V f1 = Ops::add(Ops::template shr<16>(m0), Ops::band(m1, low));
    const V f2 = Ops::template shr<16>(m1);
    if (s.order == FieldOrder::month_day_year) {
      finish_short(f0, f1, f2, ok, w, out, reasons, tally);
    } else if (s.order == FieldOrder::day_month_year) {
      finish_short(f1, f0, f2, ok, w, out, reasons, tally);
    } else {
      finish_short(f1, f2, f0, ok, w, out, reasons, tally);
    }
    return true;
  }

  // The two-digit shape test, lane by lane: characters 0-3 "dd?d",
  // 4-7 "d?dd", a separator (neither digit nor NUL) at 2 and 5; then at 8
  // a non-digit, or "dd" and a non-digit at 10 (four: a four-digit last
  // field).
  [[gnu::always_inline]] static inline M two_digit_shape(const V (&words)[3], M &four) {
    const V d0 = Ops::digit_bytes(words[0]), d1 = Ops::digit_bytes(words[1]),
            d2 = Ops::digit_bytes(words[2]);
    const V z0 = Ops::zero_bytes(words[0]), z1 = Ops::zero_bytes(words[1]);
    M ok = Ops::mand(is(d0, 0xFFFFFFFFu, 0xFF00FFFFu), is(d1, 0xFFFFFFFFu, 0xFFFF00FFu));
    ok = Ops::mand(ok, Ops::mand(is(z0, 0x00FF0000u, 0), is(z1, 0x0000FF00u, 0)));
    four = is(d2, 0x00FFFFFFu, 0x0000FFFFu);
    return Ops::mand(ok, Ops::mor(four, is(d2, 0xFFu, 0)));
  }
  // Whether the bytes of x under care are want, lane by lane.
  [[gnu::always_inline]] static inline M is(V x, std::uint32_t care, std::uint32_t want) {
    return Ops::eq(Ops::band(x, Ops::set1(static_cast<std::int32_t>(care))),
                   Ops::set1(static_cast<std::int32_t>(want)));
  }
  // The two-digit shape's fields for the lanes in taken (of its shape), and
  // the lanes of the strict form among them.
  [[gnu::always_inline]] static inline void two_digit_values(const V (&words)[3], M four, M taken,
                                                             const LaneSettings &s, V &f0, V &f1,
                                                             V &f2, M &shape) {
    shape = taken;
    if (s.strict != 0) {
      const V separator = Ops::set1(s.separator);
      const V sep0 = Ops::band(Ops::template shr<16>(words[0]), Ops::set1(0xFF));  // character 2
      const V sep1 = Ops::band(Ops::template shr<8>(words[1]), Ops::set1(0xFF));   // character 5
      const M ends = Ops::mor(Ops::mand(four, is(words[2], 0x00FF0000u, 0)),
                              Ops::mand(Ops::mnot(four), is(words[2], 0xFFu, 0)));
      shape = Ops::mand(
          shape, Ops::mand(Ops::mand(Ops::eq(sep0, separator), Ops::eq(sep1, separator)), ends));
      if (s.order == FieldOrder::year_month_day) shape = Ops::mand(shape, Ops::mnot(four));
    }
    // Digit values by byte, then pairs: bytes 0-3 weighted 10, 1, 0, 10
    // give f0 and the tens of f1 in the two 16-bit halves, bytes 4-7
    // weighted 1, 0, 10, 1 the units of f1 and the year's first pair,
    // bytes 8-11 weighted 10, 1 its second pair.  Each half is at most
    // 10 * 255 + 255 (non-digits are weighted 0 or not used).
    const V m0 = Ops::maddubs(Ops::sub_bytes(words[0], '0'), 0x0A00010A);
    const V m1 = Ops::maddubs(Ops::sub_bytes(words[1], '0'), 0x010A0001);
    const V m2 = Ops::maddubs(Ops::sub_bytes(words[2], '0'), 0x0000010A);
    const V low = Ops::set1(0xFFFF);
    f0 = Ops::band(m0, low);
    f1 = Ops::add(Ops::template shr<16>(m0), Ops::band(m1, low));
    const V first_pair = Ops::template shr<16>(m1);
    f2 = Ops::select(four, Ops::add(Ops::mul_small(first_pair, 100), Ops::band(m2, low)),
                     first_pair);
  }

  // The shape of ISO dates, "1993-12-25": a four-digit field, a
  // separator, two digits, a separator, two digits, then a non-digit, in
  // every lane of the block, tested a word at a time as in
  // two_digit_shape.  The scalar scanner reads such text field by field
  // (scan_fields), with the same three values.  Returns false, with
  // nothing written, when a lane that may load has another shape.
  static bool four_digit_first(const V (&words)[3], M safe, const LaneSettings &s, V &f0, V &f1,
                               V &f2, M &shape) {
    const V d0 = Ops::digit_bytes(words[0]), d1 = Ops::digit_bytes(words[1]),
            d2 = Ops::digit_bytes(words[2]);
    const V z1 = Ops::zero_bytes(words[1]);
    // Characters 0-3 "dddd", 4-7 "?dd?" (separators neither digit nor
    // NUL), 8-10 "dd" and a non-digit.
    M ok = Ops::mand(is(d0, 0xFFFFFFFFu, 0xFFFFFFFFu), is(d1, 0xFFFFFFFFu, 0x00FFFF00u));
    ok = Ops::mand(ok, Ops::mand(is(z1, 0xFF0000FFu, 0), is(d2, 0x00FFFFFFu, 0x0000FFFFu)));
    if (Ops::bits(Ops::mand(safe, Ops::mnot(ok))) != 0) return false;
    // Under the month- or day-first order a four-digit first field is not
    // of the strict form (a month or a day has at most two digits): the
    // scalar reader says so.
    if (s.strict != 0 && s.order != FieldOrder::year_month_day) return false;
    shape = Ops::mand(safe, ok);
    if (s.strict != 0) {
      // Both separators the settings' and nothing after the last field.
      const V separator = Ops::set1(s.separator);
      const V sep0 = Ops::band(words[1], Ops::set1(0xFF));                         // 4
      const V sep1 = Ops::band(Ops::template shr<24>(words[1]), Ops::set1(0xFF));  // 7
      shape = Ops::mand(shape, Ops::mand(Ops::eq(sep0, separator), Ops::eq(sep1, separator)));
      shape = Ops::mand(shape, is(words[2], 0x00FF0000u, 0));
    }
    // Bytes 0-3 weighted 10, 1, 10, 1 give the two pairs of f0; bytes 4-7
    // weighted 0, 10, 1, 0 the tens and the units of f1; bytes 8-11
    // weighted 10, 1 f2.
    const V low = Ops::set1(0xFFFF);
    const V m0 = Ops::maddubs(Ops::sub_bytes(words[0], '0'), 0x010A010A);
    const V m1 = Ops::maddubs(Ops::sub_bytes(words[1], '0'), 0x00010A00);
    const V m2 = Ops::maddubs(Ops::sub_bytes(words[2], '0'), 0x0000010A);
    f0 = Ops::add(Ops::mul_small(Ops::band(m0, low), 100), Ops::template shr<16>(m0));
    f1 = Ops::add(Ops::band(m1, low), Ops::template shr<16>(m1));
    f2 = Ops::band(m2, low);
    return true;
  }

  // The three fields as month, day and year, in the settings' order.
  [[gnu::always_inline]] static inline void by_order(V f0, V f1, V f2, const LaneSettings &s,
                                                     V &month, V &day, V &year) {
    if (s.order == FieldOrder::month_day_year) {
      month = f0, day = f1, year = f2;
    } else if (s.order == FieldOrder::day_month_year) {
      day = f0, month = f1, year = f2;
    } else {
      year = f0, month = f1, day = f2;
    }
  }

  // One block of the run loops below, its words loaded (widened or not):
  // when every lane has two_digit_shape's shape and a year field below
  // 100, writes the block's N results as finish_short gives them and
  // returns true; otherwise returns false with nothing written.
  [[gnu::always_inline]] static inline bool short_year_block(const V (&words)[3],
                                                             const LaneSettings &s,
                                                             const Window &w,
                                                             std::int32_t *out,
                                                             std::uint8_t *reasons,
                                                             KernelTally &run) {
    M four;
    const M ok = two_digit_shape(words, four);
    if (Ops::bits(ok) != kAllLanes) return false;
    V f0, f1, f2;
    M shape;
    two_digit_values(words, four, ok, s, f0, f1, f2, shape);
    V month, day, year;
    by_order(f0, f1, f2, s, month, day, year);
    if (Ops::bits(Ops::mand(shape, Ops::mnot(Ops::gt(year, Ops::set1(99))))) != kAllLanes)
      return false;
    finish_short(month, day, year, shape, w, out, reasons, run);
    return true;
  }

  // The fields as month, day and year, the year widened, the check and the
  // day number; stores the results of the lanes in shape, kNeedsScalar for
  // the others.
  [[gnu::always_inline]] static inline void finish(V f0, V f1, V f2, M shape, const LaneSettings &s,
                                                   std::int32_t *out, std::uint8_t *reasons,
                                                   KernelTally &tally) {
    V month, day, year;
    by_order(f0, f1, f2, s, month, day, year);
    // Years below 100 in every lane taken, as in printed dates: the
    // window alone widens them.
    if (Ops::bits(Ops::mand(shape, Ops::gt(year, Ops::set1(99)))) == 0) {
      finish_short(month, day, year, shape, s, out, reasons, tally);
      return;
    }

    // The year: a two-digit one in the window (year_of_two_digits in
    // datetext.h), a three-digit one in 1000 to 1999 ("0993" is 993);
    // at most 9999 in an accepted lane.
    const V windowed =
        Ops::add(Ops::add(Ops::set1(s.century_start), year),
                 Ops::select(Ops::gt(Ops::set1(s.window_cut), year), Ops::set1(100), Ops::zero()));
    year = Ops::select(
        Ops::gt(Ops::set1(100), year), windowed,
        Ops::select(Ops::gt(Ops::set1(1000), year), Ops::add(year, Ops::set1(1000)), year));

    // A real date (day_number_of_real_date in calendar.h): month [1, 12],
    // day from 1 to the month's length (29 February in leap years),
    // year from 1582; the leap rule on q = year / 100 and r = year % 100.
    const V month_index = Ops::band(month, Ops::set1(15));
    const V length_of_month = Ops::lookup(month_index, kMonthLength);
    const V q = Ops::template shr<kHundredthShift>(Ops::mul_small(year, kHundredthFactor));
    const V r = Ops::sub(year, Ops::mul_small(q, 100));
    const M leap = Ops::mand(Ops::eq(Ops::band(year, Ops::set1(3)), Ops::zero()),
                             Ops::mor(Ops::mnot(Ops::eq(r, Ops::zero())),
                                      Ops::eq(Ops::band(q, Ops::set1(3)), Ops::zero())));
    const M leap_day =
        Ops::mand(Ops::mand(Ops::eq(month, Ops::set1(2)), Ops::eq(day, Ops::set1(29))), leap);
    M real = Ops::mand(Ops::gt(month, Ops::zero()), Ops::gt(Ops::set1(13), month));
    real = Ops::mand(real, Ops::mand(Ops::gt(day, Ops::zero()),
                                     Ops::mor(Ops::mnot(Ops::gt(day, length_of_month)), leap_day)));
    real = Ops::mand(real, Ops::gt(year, Ops::set1(1581)));

    store_day_numbers(month, day, year, month_index, shape, real, out, reasons, tally);
  }

  // finish for lanes whose year field is below 100, which it widens by
  // the window alone (year_of_two_digits in datetext.h): the year is then
  // century_start + yy, or 100 more under the window's cut, in [1500,
  // 9999]; year % 100 is yy and year % 4 is yy % 4 (the century start is
  // a multiple of 100), so the leap rule needs no division.  Gives what
  // finish gives for those lanes; the others' results are dropped.
  [[gnu::always_inline]] static inline void finish_short(V month, V day, V yy, M shape,
                                                         const LaneSettings &s,
                                                         std::int32_t *out,
                                                         std::uint8_t *reasons,
                                                         KernelTally &tally) {
    finish_short(month, day, yy, shape, window_of(s), out, reasons, tally);
  }
  [[gnu::always_inline]] static inline void finish_short(V month, V day, V yy, M shape,
                                                         const Window &w,
                                                         std::int32_t *out,
                                                         std::uint8_t *reasons,
                                                         KernelTally &tally) {
    const M next = Ops::gt(w.cut, yy);  // in the window's second century
    const V year = Ops::add(Ops::add(w.start, yy),
                            Ops::select(next, Ops::set1(100), Ops::zero()));
    // The century's leap rule: 0 where year / 100 is a multiple of 4.
    const V century_rest = Ops::select(next, w.rest_next, w.rest_first);
    const M leap = Ops::mand(Ops::eq(Ops::band(yy, Ops::set1(3)), Ops::zero()),
                             Ops::mor(Ops::mnot(Ops::eq(yy, Ops::zero())),
                                      Ops::eq(century_rest, Ops::zero())));
    const V month_index = Ops::band(month, Ops::set1(15));
    const V length_of_month = Ops::select(
        Ops::mand(Ops::eq(month, Ops::set1(2)), leap), Ops::set1(29),
        Ops::lookup(month_index, kMonthLength));
    M real = Ops::mand(Ops::gt(month, Ops::zero()), Ops::gt(Ops::set1(13), month));
    real = Ops::mand(real, Ops::mand(Ops::gt(day, Ops::zero()),
                                     Ops::mnot(Ops::gt(day, length_of_month))));
    real = Ops::mand(real, Ops::gt(year, Ops::set1(1581)));
    store_day_numbers(month, day, year, month_index, shape, real, out, reasons, tally);
  }

  // The day number of the checked parts (day_number_from_calendar_parts
  // in calendar.h), stored as store_results stores it: with the
  // March-based year y = year - (month <= 2) in [1499, 9999] and c = y /
  // 100, 1461 y / 4 - c + c / 4 + days before the month + day - 578042.
  // Largest product 1461 * 9999 = 14608539.  Day numbers of 0 and below
  // (15 October 1582 and before) are no date.
  [[gnu::always_inline]] static inline void store_day_numbers(V month, V day, V year,
                                                              V month_index, M shape, M real,
                                                              std::int32_t *out,
                                                              std::uint8_t *reasons,
                                                              KernelTally &tally) {
    const V y =
        Ops::sub(year, Ops::select(Ops::gt(Ops::set1(3), month), Ops::set1(1), Ops::zero()));
    const V c = Ops::template shr<kHundredthShift>(Ops::mul_small(y, kHundredthFactor));
    const V year_days = Ops::add(Ops::sub(Ops::template shr<2>(Ops::mul_small(y, 1461)), c),
                                 Ops::template shr<2>(c));
    const V before = Ops::add(Ops::lookup(month_index, kDaysBeforeLow),
                              Ops::template shl<8>(Ops::lookup(month_index, kDaysBeforeHigh)));
    const V n = Ops::add(Ops::add(year_days, before), Ops::add(day, Ops::set1(kDayNumberOffset)));
    real = Ops::mand(real, Ops::gt(n, Ops::zero()));
    store_results(n, shape, real, out, reasons, tally);
  }

  // Stores n where real, 0 in the other lanes of shape, kNeedsScalar
  // outside shape, and counts them.
  [[gnu::always_inline]] static inline void store_results(V n, M shape, M real, std::int32_t *out,
                                                          std::uint8_t *reasons,
                                                          KernelTally &tally) {
    real = Ops::mand(real, shape);
    Ops::store(out, Ops::select(shape, Ops::select(real, n, Ops::zero()),
                                Ops::set1(kNeedsScalar)));
    const unsigned decided = Ops::bits(shape), dated = Ops::bits(real);
    if (reasons != nullptr) {
      for (int k = 0; k < N; ++k) {
        if ((decided >> k) & 1u) reasons[k] = ((dated >> k) & 1u) ? 0 : 2;  // ok, not a date
      }
    }
    tally.zeros += static_cast<std::size_t>(__builtin_popcount(decided & ~dated));
    tally.left += static_cast<std::size_t>(N - __builtin_popcount(decided));
  }

  // Blocks of 16-byte records from p on, `blocks` of them, while every
  // lane of a block has two_digit_shape's shape, its fields widened first
  // when Widen (the shape scan_narrow_shape reads), and a year field below
  // 100 (printed and typed dates with two-digit years, real or not);
  // returns how many blocks it took.  A loop that calls nothing (flatten),
  // as run_of_eights_in, for the same reason.  Those lanes get what
  // decide_texts gives them: the same fields, and finish_short in place
  // of finish for such years.  Without Widen a block costs a shuffle less
  // a text: for "12/25/93" data.
  template <bool Widen>
  [[gnu::flatten, gnu::noinline]] static std::size_t run_of_sixteens_in(const char *p, std::size_t blocks,
                                                         const LaneSettings s, std::int32_t *out,
                                                         std::uint8_t *reasons,
                                                         KernelTally &tally) {
    KernelTally run{0, 0};
    const Window w = window_of(s);
    std::size_t b = 0;
    for (; b < blocks; ++b) {
      const char *block_start = p + b * 16 * N;
      T t[R];
      Ops::load_texts([&](int k) { return block_start + 16 * k; }, t);
      V words[3];
      if constexpr (Widen) {
        widened_words(t, words);
      } else {
        Ops::words_of(t, words);
      }
      const std::size_t at = b * static_cast<std::size_t>(N);
      if (!short_year_block(words, s, w, out + at, reasons != nullptr ? reasons + at : nullptr,
                            run))
        break;
    }
    tally.zeros += run.zeros;
    return b;
  }
  // The two runs in turn: printed dates, then any whose fields widen.
  static std::size_t run_of_sixteens(const char *p, std::size_t blocks, const LaneSettings &s,
                                     std::int32_t *out, std::uint8_t *reasons,
                                     KernelTally &tally) {
    std::size_t b = run_of_sixteens_in<false>(p, blocks, s, out, reasons, tally);
    if (b < blocks) {
      const std::size_t at = b * static_cast<std::size_t>(N);
      b += run_of_sixteens_in<true>(p + 16 * at, blocks - b, s, out + at,
                                    reasons != nullptr ? reasons + at : nullptr, tally);
    }
    return b;
  }

  // The lanes whose text [start, end) lies in [low, high] (before_low =
  // low - 1, top = high) and starts no later than last_start, so that a
  // load of the lane's width from start stays inside the column.
  [[gnu::always_inline]] static inline M may_load(V start, V end, V before_low, V top,
                                                  V last_start) {
    const M inside = Ops::mand(Ops::gt(start, before_low), Ops::mnot(Ops::gt(start, end)));
    return Ops::mand(inside,
                     Ops::mand(Ops::mnot(Ops::gt(end, top)), Ops::mnot(Ops::gt(start, last_start))));
  }

  // The texts of a column from offsets on, `blocks` blocks of them, while
  // every lane of a block may load (as in column: low <= start <= end <=
  // high, start <= high - 16) and has two_digit_shape's shape (its fields
  // widened first when Widen) with a year field below 100; returns how
  // many blocks it took.  A loop that calls nothing, as run_of_sixteens_in.
  template <bool Widen>
  [[gnu::flatten, gnu::noinline]] static std::size_t run_of_texts_in(const char *data,
                                                      const std::int32_t *offsets,
                                                      std::size_t blocks, std::int32_t low,
                                                      std::int32_t high, const LaneSettings s,
                                                      std::int32_t *out, std::uint8_t *reasons,
                                                      KernelTally &tally) {
    KernelTally run{0, 0};
    const V before_low = Ops::set1(low - 1);
    const V top = Ops::set1(high);
    const V last_start = Ops::set1(high - kLaneBytes);
    const V sixteen = Ops::set1(kLaneBytes);
    const Window w = window_of(s);
    std::size_t b = 0;
    for (; b < blocks; ++b) {
      const std::int32_t *at_offsets = offsets + b * static_cast<std::size_t>(N);
      const V start = Ops::load(at_offsets);
      const V end = Ops::load(at_offsets + 1);
      if (Ops::bits(may_load(start, end, before_low, top, last_start)) != kAllLanes) break;
      T t[R];
      Ops::load_texts([&](int k) { return data + at_offsets[k]; }, t);
      // Bytes at or past the text's length read as NULs; the length is in
      // [0, 2^31) here (start <= end), clamped to 16 as in block.
      V length = Ops::sub(end, start);
      length = Ops::select(Ops::gt(length, sixteen), sixteen, length);
      V words[3];
      if constexpr (Widen) {
        Ops::keep_below(t, length);
        widened_words(t, words);
      } else {
        Ops::words_of(t, words);
        const V spread = Ops::spread_low_byte(length);
        for (int k = 0; k < 3; ++k) words[k] = Ops::band(words[k], Ops::bytes_below(spread, k));
      }
      const std::size_t at = b * static_cast<std::size_t>(N);
      if (!short_year_block(words, s, w, out + at, reasons != nullptr ? reasons + at : nullptr,
                            run))
        break;
    }
    tally.zeros += run.zeros;
    return b;
  }
  // The texts of a column from offsets on, `blocks` blocks of them, while
  // every lane of a block has at most 8 bytes, may load 8 (low <= start <=
  // end <= high, start <= high - 8) and, its bytes past its length read as
  // NULs and its fields widened by widened_eights, is one that
  // printed_eights<true> takes: the texts of 8-byte records, 8 bytes a lane
  // with no transpose, as run_of_widened_eights reads them.  Returns how
  // many blocks it took.  A loop that calls nothing, as run_of_texts_in.
  [[gnu::flatten, gnu::noinline]] static std::size_t run_of_short_texts(
      const char *data, const std::int32_t *offsets, std::size_t blocks, std::int32_t low,
      std::int32_t high, const LaneSettings s, std::int32_t *out, std::uint8_t *reasons,
      KernelTally &tally) {
    KernelTally run{0, 0};
    const V before_low = Ops::set1(low - 1);
    const V top = Ops::set1(high);
    const V last_start = Ops::set1(high - 8);  // high >= 0 here: no overflow
    const V eight = Ops::set1(8);
    const Window w = window_of(s);
    std::size_t b = 0;
    for (; b < blocks; ++b) {
      const std::int32_t *at_offsets = offsets + b * static_cast<std::size_t>(N);
      const V start = Ops::load(at_offsets);
      const V end = Ops::load(at_offsets + 1);
      // end - start wraps in a lane where start > end, which safe turns
      // down by itself.
      const V length = Ops::sub(end, start);
      const M safe = Ops::mand(may_load(start, end, before_low, top, last_start),
                               Ops::mnot(Ops::gt(length, eight)));
      if (Ops::bits(safe) != kAllLanes) break;
      V raw[3];
      Ops::load_eights_at([&](int k) { return data + at_offsets[k]; }, raw);
      // Bytes at or past the text's length (in [0, 8]) read as NULs.
      const V spread = Ops::spread_low_byte(length);
      raw[0] = Ops::band(raw[0], Ops::bytes_below(spread, 0));
      raw[1] = Ops::band(raw[1], Ops::bytes_below(spread, 1));
      raw[2] = Ops::zero();
      V words[3];
      widened_eights(raw, words);
      const std::size_t at = b * static_cast<std::size_t>(N);
      if (!printed_eights<true>(words, s, w, out + at, reasons != nullptr ? reasons + at : nullptr,
                                run))
        break;
    }
    tally.zeros += run.zeros;
    return b;
  }
  // The runs in turn: texts of at most 8 bytes, then printed dates, then
  // any whose fields widen.
  static std::size_t run_of_texts(const char *data, const std::int32_t *offsets,
                                  std::size_t blocks, std::int32_t low, std::int32_t high,
                                  const LaneSettings &s, std::int32_t *out, std::uint8_t *reasons,
                                  KernelTally &tally) {
    std::size_t b = run_of_short_texts(data, offsets, blocks, low, high, s, out, reasons, tally);
    if (b < blocks) {
      const std::size_t at = b * static_cast<std::size_t>(N);
      b += run_of_texts_in<false>(data, offsets + at, blocks - b, low, high, s, out + at,
                                  reasons != nullptr ? reasons + at : nullptr, tally);
    }
    if (b < blocks) {
      const std::size_t at = b * static_cast<std::size_t>(N);
      b += run_of_texts_in<true>(data, offsets + at, blocks - b, low, high, s, out + at,
                                 reasons != nullptr ? reasons + at : nullptr, tally);
    }
    return b;
  }

  // Records of Width bytes, or of `width` bytes for Width 0: the common
  // widths get their lane offsets and length masks as constants.
  template <std::size_t Width>
  static KernelTally fixed_width(const char *data, std::size_t width, std::size_t count,
                                 std::size_t readable, const LaneSettings &settings,
                                 std::int32_t *out, std::uint8_t *reasons) {
    // A copy of the settings, which no store to out can change, so that
    // the compiler keeps them in registers across the loop.
    const LaneSettings s = settings;
    if constexpr (Width != 0) width = Width;
    KernelTally tally{0, 0};
    // Lane k's record starts k * width into the block: below 16 * 2^24.
    alignas(64) std::int32_t lane_starts[static_cast<std::size_t>(N)];
    for (int k = 0; k < N; ++k) lane_starts[k] = static_cast<std::int32_t>(width) * k;
    const auto start = [&](int k) -> std::ptrdiff_t {
      if constexpr (Width != 0) return static_cast<std::ptrdiff_t>(Width) * k;
      return lane_starts[k];
    };
    const V starts = Ops::load(lane_starts);
    const V length = Ops::set1(static_cast<std::int32_t>(width < 16 ? width : 16));
    const V lane_bytes = Ops::set1(kLaneBytes);
    const std::size_t total = readable;  // >= count * width
    std::size_t i = 0;
    for (; i + N <= count; i += N) {
      std::uint8_t *lane_reasons = reasons != nullptr ? reasons + i : nullptr;
      if constexpr (Width == 8) {
        // Whole records, each read exactly: inside the caller's bytes.
        // Runs of printed dates go through run_of_eights; a block that
        // ends a run, through block_of_eights.  (A branch of its own, not
        // a continue: the loads below are then not compiled into this
        // loop, whose registers they would take.)
        i += N * run_of_eights(data + i * width, (count - i) / N, s, out + i, lane_reasons, tally);
        if (i + N > count) break;
        // The block that ended the run has a lane of another shape, so it
        // goes to the general lanes at once (printed_eights has just
        // turned it down).
        V words[3];
        Ops::load_eights(data + i * width, words);
        words[2] = Ops::zero();
        decide_eights(words, Ops::eq(Ops::zero(), Ops::zero()), s, out + i,
                      reasons != nullptr ? reasons + i : nullptr, tally);
      } else {
        if constexpr (Width == 16) {
          // Every lane's 16 bytes are its own record.  Runs of blocks that
          // run_of_sixteens takes, then the block that ends a run as below.
          i += N * run_of_sixteens(data + i * width, (count - i) / N, s, out + i, lane_reasons,
                                   tally);
          if (i + N > count) break;
          lane_reasons = reasons != nullptr ? reasons + i : nullptr;
        }
        // Lane k may load its 16 bytes if k * width + 16 <= the bytes left.
        const std::size_t left = total - i * width;
        const std::int32_t limit =
            left >= 0x7FFFFFF0u ? 0x7FFFFFF0 : static_cast<std::int32_t>(left);
        const M safe = Ops::gt(Ops::set1(limit + 1), Ops::add(starts, lane_bytes));
        // Records of 11 bytes or more hold every character a shape looks
        // at, so a NUL in them ends the text by itself.
        if (width >= 11) {
          block<false>(data + i * width, start, length, safe, s, out + i, lane_reasons, tally);
        } else {
          block<true>(data + i * width, start, length, safe, s, out + i, lane_reasons, tally);
        }
      }
    }
    for (; i < count; ++i, ++tally.left) out[i] = kNeedsScalar;
    return tally;
  }

  static KernelTally fixed(const char *data, std::size_t width, std::size_t count,
                           std::size_t readable, const LaneSettings &s, std::int32_t *out,
                           std::uint8_t *reasons) {
    switch (width) {
      case 8:
        return fixed_width<8>(data, width, count, readable, s, out, reasons);  // "12/25/93"
      case 10:
        return fixed_width<10>(data, width, count, readable, s, out, reasons);  // "12/25/1993"
      case 16:
        return fixed_width<16>(data, width, count, readable, s, out, reasons);  // padded records
      default:
        return fixed_width<0>(data, width, count, readable, s, out, reasons);
    }
  }

  static KernelTally column(const char *data, const std::int32_t *offsets, std::size_t count,
                            std::int32_t low, std::int32_t high, const LaneSettings &settings,
                            std::int32_t *out, std::uint8_t *reasons) {
    const LaneSettings s = settings;  // kept in registers, as in fixed_width
    // A stretch of texts of exactly 8 bytes back to back ("12/25/93"
    // data), all inside [low, high): the same bytes as records of 8, read
    // as such.  The test is one pass over the offsets, which the compiler
    // makes vector code: a few operations for N texts.
    const std::int32_t stretch_first = offsets[0];
    if (count >= static_cast<std::size_t>(N) && stretch_first >= low &&
        static_cast<std::int64_t>(high) - stretch_first >= 8 * static_cast<std::int64_t>(count)) {
      std::uint32_t differ = 0;
      // count <= high / 8 < 2^28 here.
      const std::uint32_t texts = static_cast<std::uint32_t>(count);
      const std::uint32_t base = static_cast<std::uint32_t>(stretch_first);
      for (std::uint32_t k = 0; k <= texts; ++k)
        differ |= static_cast<std::uint32_t>(offsets[k]) ^ (base + 8 * k);
      if (differ == 0)
        return fixed_width<8>(data + stretch_first, 8, count,
                              static_cast<std::size_t>(high - stretch_first), s, out, reasons);
    }
    KernelTally tally{0, 0};
    // A lane is read when low <= start <= end <= high and its 16 bytes fit
    // below high (start <= high - 16, which may be negative: no lane).
    const V before_low = Ops::set1(low - 1);
    const V top = Ops::set1(high);
    const V last_start = Ops::set1(high - kLaneBytes);
    std::size_t i = 0;
    const V eights = Ops::mul_small(Ops::load(kLaneIndex), 8);  // 0, 8, 16, ...
    for (; i + N <= count; i += N) {
      // Runs of blocks that run_of_texts takes, then the block that ends
      // a run as below.
      i += N * run_of_texts(data, offsets + i, (count - i) / N, low, high, s, out + i,
                            reasons != nullptr ? reasons + i : nullptr, tally);
      if (i + N > count) break;
      const V start = Ops::load(offsets + i);
      const V end = Ops::load(offsets + i + 1);
      std::uint8_t *lane_reasons = reasons != nullptr ? reasons + i : nullptr;
      // Texts of 8 bytes back to back, all inside [low, high): one block.
      const std::int32_t first = offsets[i];
      if (first >= low && high - first >= 8 * N &&
          Ops::bits(Ops::mand(Ops::eq(start, Ops::add(Ops::set1(first), eights)),
                              Ops::eq(end, Ops::add(start, Ops::set1(8))))) == kAllLanes) {
        block_of_eights(data + first, s, out + i, lane_reasons, tally);
        continue;
      }
      M safe = Ops::mand(Ops::gt(start, before_low), Ops::mnot(Ops::gt(start, end)));
      safe = Ops::mand(
          safe, Ops::mand(Ops::mnot(Ops::gt(end, top)), Ops::mnot(Ops::gt(start, last_start))));
      block<true>(
          data, [&](int k) { return offsets[i + static_cast<std::size_t>(k)]; },
          Ops::sub(end, start), safe, s, out + i, lane_reasons, tally);
    }
    for (; i < count; ++i, ++tally.left) out[i] = kNeedsScalar;
    return tally;
  }
};

// TODATE's "%02d?%02d?%02d" texts (TextLayout in columns.h): the
// parts by parts_of, each field's digits by (v * 103) >> 10 = v / 10
// (exact for v in [0, 99]), and each
// text as two 32-bit words, characters 0-3 and 4-7, so that the loop
// becomes vector code storing whole texts.
template <class Tag>
bool eight_byte_texts(const std::int32_t *days, std::size_t count, const TextLayout &layout,
                      std::int32_t base, char *data, std::int32_t *offsets) {
  const std::uint32_t first_month = layout.order == FieldOrder::month_day_year ? 1 : 0;
  const std::uint32_t first_day = layout.order == FieldOrder::day_month_year ? 1 : 0;
  const std::uint32_t first_year = layout.order == FieldOrder::year_month_day ? 1 : 0;
  const std::uint32_t month_second = 1 - first_month;  // day-first, year-first
  const std::uint32_t sep0 = layout.first_separator, sep1 = layout.second_separator;
  const std::int32_t texts = static_cast<std::int32_t>(count);
  // First the check, a loop of its own (a reduction the vectoriser takes
  // only alone): the largest day number as unsigned, negative ones above
  // 2^31.
  std::uint32_t highest = 0;
  for (std::int32_t k = 0; k < texts; ++k)
    highest = std::max(highest, static_cast<std::uint32_t>(days[k]));
  if (highest > 11390164u) return false;
  // The texts go to words first, which the vectoriser stores, then to
  // data in one copy.
  alignas(64) std::uint32_t words[2 * kTextsAtOnce];
  for (std::int32_t i = 0; i < texts; ++i) {
    std::uint32_t mo, d, ye;
    calendar_kernels::parts_of<Tag>(static_cast<std::uint32_t>(days[i]), mo, d, ye);
    const std::uint32_t yy = ye % 100;
    // The three fields in print order, each in [0, 99] for a day inside:
    // picked by 0/1 weights, since a select on a condition that is the
    // same in every lane is not vector code.
    const std::uint32_t f0 = mo * first_month + d * first_day + yy * first_year;
    const std::uint32_t f1 = d * (1 - month_second) + mo * month_second;
    const std::uint32_t f2 = yy * (1 - first_year) + d * first_year;
    const std::uint32_t t0 = (f0 * 103) >> 10, t1 = (f1 * 103) >> 10, t2 = (f2 * 103) >> 10;
    const std::uint32_t u0 = f0 - 10 * t0, u1 = f1 - 10 * t1, u2 = f2 - 10 * t2;
    // Little-endian words: "ab?c" and "d?ef".
    const std::uint32_t w0 = (t0 + '0') | (u0 + '0') << 8 | sep0 << 16 | (t1 + '0') << 24;
    const std::uint32_t w1 = (u1 + '0') | sep1 << 8 | (t2 + '0') << 16 | (u2 + '0') << 24;
    words[2 * i] = w0;
    words[2 * i + 1] = w1;
  }
  std::memcpy(data, words, 8 * count);
  // Apart, with a 32-bit index, which the vectoriser takes: base + 8 count
  // <= INT32_MAX.
  for (std::int32_t k = 0; k < texts; ++k) offsets[k + 1] = base + 8 * (k + 1);
  return true;
}

// TODATE's "%02d?%02d?%4d" and "%4d?%02d?%02d" texts (TextLayout in
// columns.h), by the steps of eight_byte_texts: each text as two 32-bit
// words and a 16-bit one (characters 0-3, 4-7 and 8-9), kept in three
// arrays of their own, which the vectoriser stores, then copied to data
// text by text.  YearFirst: the year first, then the month and the day.
template <class Tag, bool YearFirst>
[[gnu::always_inline]] inline void ten_byte_words(const std::int32_t *days, std::int32_t texts,
                                                  const TextLayout &layout, std::uint32_t *w0,
                                                  std::uint32_t *w1, std::uint32_t *w2) {
  const std::uint32_t day_first = layout.order == FieldOrder::day_month_year ? 1 : 0;
  const std::uint32_t sep0 = layout.first_separator, sep1 = layout.second_separator;
  for (std::int32_t i = 0; i < texts; ++i) {
    std::uint32_t mo, d, ye;
    calendar_kernels::parts_of<Tag>(static_cast<std::uint32_t>(days[i]), mo, d, ye);
    // The year in [1582, 9999] (checked by the caller): its two pairs.
    const std::uint32_t high = (ye * kHundredthFactor) >> kHundredthShift, low = ye - 100 * high;
    const auto tens = [](std::uint32_t v) { return (v * 103) >> 10; };  // v in [0, 99]
    const std::uint32_t th = tens(high), uh = high - 10 * th, tl = tens(low), ul = low - 10 * tl;
    const std::uint32_t year_word = (th + '0') | (uh + '0') << 8 | (tl + '0') << 16 | (ul + '0')
                                                                                        << 24;
    if constexpr (YearFirst) {  // "YYyy" "?mm?" "dd"
      const std::uint32_t tm = tens(mo), um = mo - 10 * tm, td = tens(d), ud = d - 10 * td;
      w0[i] = year_word;
      w1[i] = sep0 | (tm + '0') << 8 | (um + '0') << 16 | sep1 << 24;
      w2[i] = (td + '0') | (ud + '0') << 8;
    } else {  // "aa?b" "b?YY" "yy"
      const std::uint32_t a = mo + day_first * (d - mo), b = d + day_first * (mo - d);
      const std::uint32_t ta = tens(a), ua = a - 10 * ta, tb = tens(b), ub = b - 10 * tb;
      w0[i] = (ta + '0') | (ua + '0') << 8 | sep0 << 16 | (tb + '0') << 24;
      w1[i] = (ub + '0') | sep1 << 8 | (year_word & 0xFFFFu) << 16;
      w2[i] = year_word >> 16;
    }
  }
}

template <class Tag>
bool ten_byte_texts(const std::int32_t *days, std::size_t count, const TextLayout &layout,
                    std::int32_t base, char *data, std::int32_t *offsets) {
  const std::int32_t texts = static_cast<std::int32_t>(count);
  // Every day inside [0, kLastFourDigitDay], checked first as in
  // eight_byte_texts.
  std::uint32_t highest = 0;
  for (std::int32_t k = 0; k < texts; ++k)
    highest = std::max(highest, static_cast<std::uint32_t>(days[k]));
  if (highest > static_cast<std::uint32_t>(kLastFourDigitDay)) return false;
  alignas(64) std::uint32_t w0[kTextsAtOnce], w1[kTextsAtOnce], w2[kTextsAtOnce];
  if (layout.order == FieldOrder::year_month_day) {
    ten_byte_words<Tag, true>(days, texts, layout, w0, w1, w2);
  } else {
    ten_byte_words<Tag, false>(days, texts, layout, w0, w1, w2);
  }
  for (std::int32_t k = 0; k < texts; ++k) {
    char *text = data + 10 * k;
    std::memcpy(text, &w0[k], 4);
    std::memcpy(text + 4, &w1[k], 4);
    std::memcpy(text + 8, &w2[k], 2);
  }
  // base + 10 count <= INT32_MAX.
  for (std::int32_t k = 0; k < texts; ++k) offsets[k + 1] = base + 10 * (k + 1);
  return true;
}

}  // namespace temprix::columns::lanes
