// The goal rows (floors.h).  A floor is what no reader of the same layout
// can beat on this machine: a pass over the same bytes that does nothing
// with them but read every input byte and write every output byte, 16
// bytes at a time, with each store depending on loads so that nothing is
// left out.  The floors are written in the compilers' vector extensions,
// not as plain loops: GCC's -O2 leaves such loops scalar (its cheap cost
// model does not vectorize a loop that needs a remainder, nor a reduction
// kept in memory), and a scalar loop issues one element a cycle, which the
// readers' kernels beat: a "floor" that a reader beats is no floor.  The
// column paths are the exports, called through the shared library as in
// columns.cpp.
#include "floors.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "temprix.h"

namespace temprix_bench {
namespace {

using Texts = std::vector<DateText>;

// A text set as 8-byte records (every text of the set is 8 bytes or
// shorter, NUL-padded), as 16-byte records (the DateText slots themselves)
// and as a column (data and offsets).
struct Layouts {
  std::vector<char> eights, sixteens, data;
  std::vector<std::int32_t> offsets;
};

Layouts lay_out(const Texts &texts) {
  Layouts l;
  l.eights.assign(texts.size() * 8, '\0');
  l.sixteens.assign(texts.size() * 16, '\0');
  l.offsets.push_back(0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t length = std::strlen(texts[i].text);  // <= 15
    std::memcpy(&l.eights[i * 8], texts[i].text, length < 8 ? length : 8);
    std::memcpy(&l.sixteens[i * 16], texts[i].text, length);
    l.data.insert(l.data.end(), texts[i].text, texts[i].text + length);
    l.offsets.push_back(static_cast<std::int32_t>(l.data.size()));
  }
  return l;
}

struct FloorInputs {
  Layouts short_texts, narrow_texts, mixed_texts;
  const std::vector<std::int32_t> *days = nullptr;
};

const FloorInputs &floor_inputs(const Inputs &in) {
  static const FloorInputs f = [&in] {
    FloorInputs x;
    x.short_texts = lay_out(in.short_texts);
    x.narrow_texts = lay_out(in.narrow_texts);
    x.mixed_texts = lay_out(in.mixed_texts);
    x.days = &in.days;
    return x;
  }();
  return f;
}

// ---- Floors -------------------------------------------------------------------

// Four 32-bit lanes: SSE2 on x86-64, NEON on arm64, two words elsewhere.
using Lanes = std::uint32_t __attribute__((vector_size(16)));
static_assert(sizeof(Lanes) == 16);

Lanes load(const void *p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void store(void *p, Lanes v) { std::memcpy(p, &v, sizeof v); }

// Records of Width bytes: every byte of four records read, their four
// int32 results written (lane k of the result folds word k of each 16
// bytes of the four records).
template <std::size_t Width>
void floor_records(benchmark::State &state, const std::vector<char> *records) {
  static_assert(Width % 4 == 0 && kInputCount % 4 == 0);
  std::vector<std::int32_t> out(kInputCount);
  const char *p = records->data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; i += 4) {
      const char *block = p + i * Width;  // 4 * Width bytes
      Lanes folded = load(block);
      for (std::size_t k = 16; k < 4 * Width; k += 16) folded ^= load(block + k);
      store(&out[i], folded);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// A column: every byte of the data and every offset read (each once), one
// int32 written a text, in one pass: the bytes of 64 texts are folded just
// before their 64 results are written, so that the three streams move
// through the cache together as a reader's do.
void floor_column(benchmark::State &state, const Layouts *l) {
  static_assert(kInputCount % 64 == 0);
  std::vector<std::int32_t> out(kInputCount);
  const char *data = l->data.data();
  const std::int32_t *offsets = l->offsets.data();
  const auto bytes = static_cast<std::size_t>(offsets[kInputCount]);
  for (auto _ : state) {
    Lanes fold0{}, fold1{};  // two chains, so that the folds overlap
    std::size_t k = 0;       // the next data byte to fold
    for (std::size_t i = 0; i < kInputCount; i += 64) {
      const auto end = static_cast<std::size_t>(offsets[i + 64]);  // the last offset too
      for (; k + 64 <= end; k += 64) {
        fold0 ^= load(data + k) ^ load(data + k + 16);
        fold1 ^= load(data + k + 32) ^ load(data + k + 48);
      }
      const Lanes folded = fold0 ^ fold1;
      for (std::size_t j = i; j < i + 64; j += 4) store(&out[j], load(&offsets[j]) ^ folded);
    }
    std::uint32_t tail = 0;  // fewer than 64 bytes
    for (; k < bytes; ++k) tail ^= static_cast<unsigned char>(data[k]);
    out[0] ^= static_cast<std::int32_t>(tail);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// todate_column's bytes: an int32 read, 8 bytes and an offset written a
// day (four days a step: 16 bytes read, 32 bytes of text and 16 of
// offsets written).
void floor_todate(benchmark::State &state, const std::vector<std::int32_t> *days) {
  static_assert(kInputCount % 4 == 0);
  std::vector<char> data(kInputCount * 8);
  std::vector<std::int32_t> offsets(kInputCount + 1);
  const std::int32_t *d = days->data();
  const Lanes step = {8, 16, 24, 32};
  for (auto _ : state) {
    Lanes ends = step;
    for (std::size_t i = 0; i < kInputCount; i += 4) {
      const Lanes v = load(&d[i]);
      store(&data[8 * i], v);
      store(&data[8 * i + 16], v ^ ends);
      store(&offsets[i + 1], ends ^ v);
      ends += 32;
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(offsets.data());
    benchmark::ClobberMemory();
  }
}

// ---- The paths of the goal rows -----------------------------------------------

// Each goal row calls one instance's exports (library_copy.h): the linked
// library's, or a copy's, interleaved with the same floors.
void tojul_fixed_of(benchmark::State &state, const ColumnExports *e,
                    const std::vector<char> *records, std::size_t width) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(e->tojul_fixed(records->data(), width, kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

void tojul_column_of(benchmark::State &state, const ColumnExports *e, const Layouts *l) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        e->tojul_column(l->data.data(), l->offsets.data(), kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

void todate_column_of(benchmark::State &state, const ColumnExports *e,
                      const std::vector<std::int32_t> *days) {
  std::vector<char> data(kInputCount * (TEMPRIX_DATE_TEXT_MAX - 1));
  std::vector<std::int32_t> offsets(kInputCount + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        e->todate_column(days->data(), kInputCount, data.data(), offsets.data()));
    benchmark::ClobberMemory();
  }
}

// One row of the table: a path, its floor, and the most the ratio may be.
struct Row {
  const char *what;
  const char *ours;
  const char *floor;
  double goal;
};
// The goals of the column paths against their floors.
constexpr Row kRows[] = {
    {"tojul_fixed, width 8, MM/dd/yy", "goal:tojul_fixed/w8/short", "floor:records/w8/short", 1.5},
    {"tojul_column, MM/dd/yy", "goal:tojul_column/short", "floor:column/short", 2.0},
    {"tojul_fixed, width 16, MM/dd/yy", "goal:tojul_fixed/w16/short", "floor:records/w16/short",
     1.5},
    {"tojul_column, M/d/yy", "goal:tojul_column/narrow", "floor:column/narrow", 3.0},
    {"tojul_fixed, width 16, M/d/yy", "goal:tojul_fixed/w16/narrow", "floor:records/w16/narrow",
     2.0},
    {"tojul_column, M/d/yy, 20% impossible", "goal:tojul_column/mixed", "floor:column/mixed", 2.0},
    {"todate_column, MM/dd/yy", "goal:todate_column", "floor:todate", 2.0},
};
// Per-call and loop goals: ours / the peer at most `goal`.
struct PeerRow {
  const char *what;
  const char *ours;
  const char *peer;
  double goal;
  const char *goal_text;
  double items;  // elements a call of ours: 1 for per-call rows
};
constexpr PeerRow kPeerRows[] = {
    {"tojul_fixed, width 8, against TOJUL in a loop", "goal:tojul_fixed/w8/short",
     "TOJUL loop/short", 1.0 / 8, "1/8 (8x faster)", static_cast<double>(kInputCount)},
    {"TOJUL against strptime+timegm, 20% impossible", "TOJUL/mixed", "strptime+timegm/mixed",
     0.083, "0.083", 1},
};

// The name of an instance's goal row: the linked instance's as in kRows,
// a copy's after its label ("avx2/goal:...").
std::string row_name(const Instance &instance, const char *name) {
  return instance.label.empty() ? name : instance.label + "/" + name;
}

}  // namespace

void register_floors(const Inputs &in, const std::vector<Instance> &instances) {
  const FloorInputs &f = floor_inputs(in);
  benchmark::RegisterBenchmark("floor:records/w8/short", floor_records<8>, &f.short_texts.eights);
  benchmark::RegisterBenchmark("floor:column/short", floor_column, &f.short_texts);
  benchmark::RegisterBenchmark("floor:records/w16/short", floor_records<16>,
                               &f.short_texts.sixteens);
  benchmark::RegisterBenchmark("floor:column/narrow", floor_column, &f.narrow_texts);
  benchmark::RegisterBenchmark("floor:records/w16/narrow", floor_records<16>,
                               &f.narrow_texts.sixteens);
  benchmark::RegisterBenchmark("floor:column/mixed", floor_column, &f.mixed_texts);
  benchmark::RegisterBenchmark("floor:todate", floor_todate, f.days);
  for (const Instance &instance : instances) {
    const ColumnExports *e = &instance.exports;
    const auto name = [&instance](const char *row) { return row_name(instance, row); };
    benchmark::RegisterBenchmark(name("goal:tojul_fixed/w8/short").c_str(), tojul_fixed_of, e,
                                 &f.short_texts.eights, std::size_t{8});
    benchmark::RegisterBenchmark(name("goal:tojul_column/short").c_str(), tojul_column_of, e,
                                 &f.short_texts);
    benchmark::RegisterBenchmark(name("goal:tojul_fixed/w16/short").c_str(), tojul_fixed_of, e,
                                 &f.short_texts.sixteens, std::size_t{16});
    benchmark::RegisterBenchmark(name("goal:tojul_column/narrow").c_str(), tojul_column_of, e,
                                 &f.narrow_texts);
    benchmark::RegisterBenchmark(name("goal:tojul_fixed/w16/narrow").c_str(), tojul_fixed_of, e,
                                 &f.narrow_texts.sixteens, std::size_t{16});
    benchmark::RegisterBenchmark(name("goal:tojul_column/mixed").c_str(), tojul_column_of, e,
                                 &f.mixed_texts);
    benchmark::RegisterBenchmark(name("goal:todate_column").c_str(), todate_column_of, e, f.days);
  }
}

bool check_copy_agreement(const Inputs &in, const Instance &copy) {
  const FloorInputs &f = floor_inputs(in);
  const ColumnExports linked = linked_exports();
  std::vector<std::int32_t> want(kInputCount), got(kInputCount);
  bool same = true;
  for (const Layouts *l : {&f.short_texts, &f.narrow_texts, &f.mixed_texts}) {
    linked.tojul_column(l->data.data(), l->offsets.data(), kInputCount, want.data());
    copy.exports.tojul_column(l->data.data(), l->offsets.data(), kInputCount, got.data());
    same &= want == got;
    for (std::size_t width : {std::size_t{8}, std::size_t{16}}) {
      if (width == 8 && l != &f.short_texts) continue;  // the 8-byte records hold only these
      const std::vector<char> &records = width == 8 ? l->eights : l->sixteens;
      linked.tojul_fixed(records.data(), width, kInputCount, want.data());
      copy.exports.tojul_fixed(records.data(), width, kInputCount, got.data());
      same &= want == got;
    }
  }
  std::vector<char> want_text(kInputCount * (TEMPRIX_DATE_TEXT_MAX - 1)), got_text(want_text.size());
  std::vector<std::int32_t> want_offsets(kInputCount + 1), got_offsets(kInputCount + 1);
  linked.todate_column(f.days->data(), kInputCount, want_text.data(), want_offsets.data());
  copy.exports.todate_column(f.days->data(), kInputCount, got_text.data(), got_offsets.data());
  same &= want_text == got_text && want_offsets == got_offsets;
  std::printf("%s: the copy (%s) agrees with the linked library: %s\n", copy.label.c_str(),
              copy.what.c_str(), same ? "yes" : "NO");
  return same;
}

void print_goal_rows(const RatioReporter &reporter, const std::vector<Instance> &instances) {
  const double n = static_cast<double>(kInputCount);
  for (const Instance &instance : instances) {
    if (instance.label.empty())
      std::printf("\ngoal rows, ns a date (%zu elements, medians):\n", kInputCount);
    else
      std::printf("\ngoal rows of %s, ns a date (%zu elements, medians):\n",
                  instance.label.c_str(), kInputCount);
    std::printf("| row | now | floor | now / floor | goal | met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const Row &row : kRows) {
      const double ours = reporter.time_of(row_name(instance, row.ours));
      const double floor = reporter.time_of(row.floor);
      if (ours <= 0 || floor <= 0) continue;
      const double ratio = ours / floor;
      std::printf("| %s | %.2f ns | %.2f ns | %.2fx | <= %.1fx | %s |\n", row.what, ours / n,
                  floor / n, ratio, row.goal, ratio <= row.goal ? "met" : "NOT met");
    }
  }
  std::printf("\ngoal rows against a peer:\n");
  std::printf("| row | ours | peer | ours / peer | goal | met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const PeerRow &row : kPeerRows) {
    const double ours = reporter.time_of(row.ours), peer = reporter.time_of(row.peer);
    if (ours <= 0 || peer <= 0) continue;
    const double ratio = ours / peer;
    const double peer_items = row.items == 1 ? 1 : n;
    std::printf("| %s | %.2f ns | %.2f ns | %.4f | <= %s | %s |\n", row.what, ours / row.items,
                peer / peer_items, ratio, row.goal_text, ratio <= row.goal ? "met" : "NOT met");
  }
  std::fflush(stdout);
}

}  // namespace temprix_bench
