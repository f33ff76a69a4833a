// The goal rows (floors.h).  A floor is what no reader of the same layout
// can beat on this machine: a pass over the same bytes that does nothing
// with them but fold each element's input into its output, written so that
// the compiler makes it vector code at -O2.  The column paths are the
// exports, called through the shared library as in columns.cpp.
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

// Records of Width bytes: every 32-bit word of a record read, one int32
// written a record.
template <std::size_t Width>
void floor_records(benchmark::State &state, const std::vector<char> *records) {
  std::vector<std::int32_t> out(kInputCount);
  const char *p = records->data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; ++i) {
      std::uint32_t folded = 0;
      for (std::size_t k = 0; k < Width; k += 4) {
        std::uint32_t w;
        std::memcpy(&w, p + i * Width + k, 4);
        folded ^= w;
      }
      out[i] = static_cast<std::int32_t>(folded);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// A column: every byte of the data read (8 at a time, folded into one
// word), every offset read, one int32 written a text.
void floor_column(benchmark::State &state, const Layouts *l) {
  std::vector<std::int32_t> out(kInputCount);
  const char *data = l->data.data();
  const std::size_t bytes = l->data.size();
  const std::int32_t *offsets = l->offsets.data();
  for (auto _ : state) {
    std::uint64_t folded = 0;
    std::size_t k = 0;
    for (; k + 8 <= bytes; k += 8) {
      std::uint64_t w;
      std::memcpy(&w, data + k, 8);
      folded ^= w;
    }
    for (; k < bytes; ++k) folded ^= static_cast<unsigned char>(data[k]);
    const auto f = static_cast<std::int32_t>(folded ^ (folded >> 32));
    for (std::size_t i = 0; i < kInputCount; ++i) out[i] = offsets[i] ^ offsets[i + 1] ^ f;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// todate_column's bytes: an int32 read, 8 bytes and an offset written a day.
void floor_todate(benchmark::State &state, const std::vector<std::int32_t> *days) {
  std::vector<char> data(kInputCount * 8);
  std::vector<std::int32_t> offsets(kInputCount + 1);
  const std::int32_t *d = days->data();
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; ++i) {
      const std::uint64_t w = static_cast<std::uint32_t>(d[i]) * 0x0001000100010001ull;
      std::memcpy(&data[8 * i], &w, 8);
      offsets[i + 1] = static_cast<std::int32_t>(8 * (i + 1)) ^ d[i];
    }
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(offsets.data());
    benchmark::ClobberMemory();
  }
}

// ---- The paths this table adds ---------------------------------------------------

void tojul_fixed16(benchmark::State &state, const std::vector<char> *records) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_fixed(records->data(), 16, kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

void tojul_fixed8(benchmark::State &state, const std::vector<char> *records) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_fixed(records->data(), 8, kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

void tojul_column(benchmark::State &state, const Layouts *l) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        temprix_tojul_column(l->data.data(), l->offsets.data(), kInputCount, out.data()));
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
    {"todate_column, MM/dd/yy", "todate_column", "floor:todate", 2.0},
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

}  // namespace

void register_floors(const Inputs &in) {
  const FloorInputs &f = floor_inputs(in);
  benchmark::RegisterBenchmark("floor:records/w8/short", floor_records<8>, &f.short_texts.eights);
  benchmark::RegisterBenchmark("goal:tojul_fixed/w8/short", tojul_fixed8, &f.short_texts.eights);
  benchmark::RegisterBenchmark("floor:column/short", floor_column, &f.short_texts);
  benchmark::RegisterBenchmark("goal:tojul_column/short", tojul_column, &f.short_texts);
  benchmark::RegisterBenchmark("floor:records/w16/short", floor_records<16>,
                               &f.short_texts.sixteens);
  benchmark::RegisterBenchmark("goal:tojul_fixed/w16/short", tojul_fixed16,
                               &f.short_texts.sixteens);
  benchmark::RegisterBenchmark("floor:column/narrow", floor_column, &f.narrow_texts);
  benchmark::RegisterBenchmark("goal:tojul_column/narrow", tojul_column, &f.narrow_texts);
  benchmark::RegisterBenchmark("floor:records/w16/narrow", floor_records<16>,
                               &f.narrow_texts.sixteens);
  benchmark::RegisterBenchmark("goal:tojul_fixed/w16/narrow", tojul_fixed16,
                               &f.narrow_texts.sixteens);
  benchmark::RegisterBenchmark("floor:column/mixed", floor_column, &f.mixed_texts);
  benchmark::RegisterBenchmark("goal:tojul_column/mixed", tojul_column, &f.mixed_texts);
  benchmark::RegisterBenchmark("floor:todate", floor_todate, f.days);
}

void print_goal_rows(const RatioReporter &reporter) {
  const double n = static_cast<double>(kInputCount);
  std::printf("\ngoal rows, ns a date (%zu elements, medians):\n", kInputCount);
  std::printf("| row | now | floor | now / floor | goal | met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row &row : kRows) {
    const double ours = reporter.time_of(row.ours), floor = reporter.time_of(row.floor);
    if (ours <= 0 || floor <= 0) continue;
    const double ratio = ours / floor;
    std::printf("| %s | %.2f ns | %.2f ns | %.2fx | <= %.1fx | %s |\n", row.what, ours / n,
                floor / n, ratio, row.goal, ratio <= row.goal ? "met" : "NOT met");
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
