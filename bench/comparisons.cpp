// The benchmark loops and the list of comparisons (comparisons.h).  The
// library is called through its exported functions and every peer through
// an exported function of the peers' shared library: both sides pay one
// call through the PLT, as a C caller does.  Each loop walks its input set
// in order, wrapping at the end, and keeps every result alive; nothing is
// fetched ahead, so the loops see the memory system as a caller walking
// its own array does (the hardware prefetcher follows the walk); ours and
// the peers run the same loop.
#include "comparisons.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "peers.h"
#include "temprix.h"

namespace temprix_bench {
namespace {

using Texts = std::vector<DateText>;

template <auto kFn>
void parts_to_day(benchmark::State &state, const Inputs *in) {
  std::size_t i = 0;
  for (auto _ : state) {
    const DateParts &p = in->parts[i];
    benchmark::DoNotOptimize(kFn(p.month, p.day, p.year));
    i = (i + 1) & kInputMask;
  }
}

template <auto kFn>
void day_to_parts(benchmark::State &state, const Inputs *in) {
  std::size_t i = 0;
  std::int16_t m, d, y;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kFn(&m, &d, &y, in->days[i]));
    benchmark::DoNotOptimize(m + d + y);
    i = (i + 1) & kInputMask;
  }
}

template <auto kFn>
void text_to_day(benchmark::State &state, const Texts *texts) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kFn((*texts)[i].text));
    i = (i + 1) & kInputMask;
  }
}

template <auto kFn>
void day_to_text(benchmark::State &state, const Inputs *in) {
  std::size_t i = 0;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  for (auto _ : state) {
    benchmark::DoNotOptimize(kFn(buffer, in->days[i]));
    benchmark::ClobberMemory();
    i = (i + 1) & kInputMask;
  }
}

template <auto kFn>
void day_to_weekday(benchmark::State &state, const Inputs *in) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kFn(in->days[i]));
    i = (i + 1) & kInputMask;
  }
}

struct TextSet {
  const char *suffix;
  const Texts Inputs::*texts;
};
constexpr TextSet kTextSets[] = {
    {"/short", &Inputs::short_texts},  // "MM/dd/yy"
    {"/long", &Inputs::long_texts},    // "MM/dd/yyyy"
    {"/narrow", &Inputs::narrow_texts},  // "M/d/yy", all real
    {"/mixed", &Inputs::mixed_texts},  // "M/d/yy", about 20% impossible
};

template <auto kFn>
benchmark::internal::Benchmark *register_text(const std::string &name, const Texts *texts) {
  return benchmark::RegisterBenchmark(name.c_str(), text_to_day<kFn>, texts);
}

// A text peer both as a plain function (for the agreement check) and as the
// registration of a loop that calls it directly.
struct TextFn {
  std::int32_t (*call)(const char *);
  benchmark::internal::Benchmark *(*register_loop)(const std::string &, const Texts *);
};
template <auto kFn>
constexpr TextFn text_fn() {
  return {kFn, register_text<kFn>};
}

// Peers of TOJUL, by text set in kTextSets order ("M/d/yy" is read with
// the two-digit formats, which take fields of one digit too).
struct TextPeer {
  const char *name;
  TextFn for_set[4];
  double goal;
  const char *goal_text;
};
const TextPeer kTextPeers[] = {
    {"strptime+timegm",
     {text_fn<strptime_timegm_short>(), text_fn<strptime_timegm_long>(),
      text_fn<strptime_timegm_short>(), text_fn<strptime_timegm_short>()},
     1.0 / 12, "1/12"},
    {"get_time",
     {text_fn<get_time_short>(), text_fn<get_time_long>(), text_fn<get_time_short>(),
      text_fn<get_time_short>()},
     0, ""},
#if TEMPRIX_BENCH_HAVE_DATE
    {"date::parse",
     {text_fn<date_parse_short>(), text_fn<date_parse_long>(), text_fn<date_parse_short>(),
      text_fn<date_parse_short>()},
     1.0 / 40, "1/40"},
#endif
};

bool report(const std::string &what, std::size_t differences, std::size_t checked) {
  std::printf("  %-44s %s (%zu inputs)\n", what.c_str(),
              differences == 0 ? "agree" : "DIFFER", checked);
  return differences == 0;
}

constexpr std::size_t kAgreementInputs = std::size_t{1} << 16;

}  // namespace

std::vector<Pair> register_comparisons(const Inputs &in) {
  std::vector<Pair> pairs;
  benchmark::RegisterBenchmark("_TOJULIAN", parts_to_day<&_TOJULIAN>, &in);
  benchmark::RegisterBenchmark("chrono:sys_days{ymd}", parts_to_day<&chrono_day_from_parts>, &in);
  pairs.push_back({"_TOJULIAN", "chrono:sys_days{ymd}", 1.0, "1"});

  benchmark::RegisterBenchmark("_FROMJULIAN", day_to_parts<&_FROMJULIAN>, &in);
  benchmark::RegisterBenchmark("chrono:ymd{sys_days}", day_to_parts<&chrono_parts_from_day>, &in);
  pairs.push_back({"_FROMJULIAN", "chrono:ymd{sys_days}", 1.0, "1"});

  for (std::size_t s = 0; s < std::size(kTextSets); ++s) {
    const Texts *texts = &(in.*kTextSets[s].texts);
    const std::string ours = std::string("TOJUL") + kTextSets[s].suffix;
    register_text<&TOJUL>(ours, texts);
    for (const TextPeer &peer : kTextPeers) {
      const std::string name = peer.name + std::string(kTextSets[s].suffix);
      peer.for_set[s].register_loop(name, texts);
      pairs.push_back({ours, name, peer.goal, peer.goal_text});
    }
  }

  benchmark::RegisterBenchmark("TODATE", day_to_text<&TODATE>, &in);
  benchmark::RegisterBenchmark("gmtime_r+strftime", day_to_text<&gmtime_strftime>, &in);
  benchmark::RegisterBenchmark("chrono+snprintf", day_to_text<&chrono_snprintf>, &in);
  pairs.push_back({"TODATE", "gmtime_r+strftime", 1.0 / 10, "1/10"});
  pairs.push_back({"TODATE", "chrono+snprintf", 0, ""});

  benchmark::RegisterBenchmark("DAYOFWEEK", day_to_weekday<&DAYOFWEEK>, &in);
  benchmark::RegisterBenchmark("chrono:weekday", day_to_weekday<&chrono_weekday>, &in);
  benchmark::RegisterBenchmark("DAYNAME", day_to_weekday<&DAYNAME>, &in);
  benchmark::RegisterBenchmark("chrono:weekday+name", day_to_weekday<&chrono_weekday_name>, &in);
  pairs.push_back({"DAYOFWEEK", "chrono:weekday", 0, ""});
  pairs.push_back({"DAYNAME", "chrono:weekday+name", 1.0, "1"});
  return pairs;
}

bool check_agreement(const Inputs &in) {
  std::printf("peers against the library on the same inputs:\n");
  bool ok = true;
  const std::size_t n = kAgreementInputs;

  std::size_t differ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const DateParts &p = in.parts[i];
    differ += _TOJULIAN(p.month, p.day, p.year) != chrono_day_from_parts(p.month, p.day, p.year);
  }
  ok &= report("_TOJULIAN / chrono:sys_days{ymd}", differ, n);

  differ = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int16_t m1, d1, y1, m2, d2, y2;
    const std::int32_t j1 = _FROMJULIAN(&m1, &d1, &y1, in.days[i]);
    const std::int32_t j2 = chrono_parts_from_day(&m2, &d2, &y2, in.days[i]);
    differ += j1 != j2 || m1 != m2 || d1 != d2 || y1 != y2;
  }
  ok &= report("_FROMJULIAN / chrono:ymd{sys_days}", differ, n);

  for (std::size_t s = 0; s < std::size(kTextSets); ++s) {
    const Texts &texts = in.*kTextSets[s].texts;
    std::size_t rejected = 0;
    for (std::size_t i = 0; i < n; ++i) rejected += TOJUL(texts[i].text) == 0;
    for (const TextPeer &peer : kTextPeers) {
      differ = 0;
      for (std::size_t i = 0; i < n; ++i)
        differ += TOJUL(texts[i].text) != peer.for_set[s].call(texts[i].text);
      char what[80];
      std::snprintf(what, sizeof what, "TOJUL%s / %s%s (%zu rejected)", kTextSets[s].suffix,
                    peer.name, kTextSets[s].suffix, rejected);
      ok &= report(what, differ, n);
    }
  }

  using Printer = std::int16_t (*)(char *, std::int32_t);
  const std::pair<const char *, Printer> printers[] = {
      {"TODATE / gmtime_r+strftime", gmtime_strftime},
      {"TODATE / chrono+snprintf", chrono_snprintf}};
  for (const auto &[what, print] : printers) {
    differ = 0;
    for (std::size_t i = 0; i < n; ++i) {
      char ours[TEMPRIX_DATE_TEXT_MAX], theirs[TEMPRIX_DATE_TEXT_MAX];
      const std::int16_t a = TODATE(ours, in.days[i]);
      const std::int16_t b = print(theirs, in.days[i]);
      differ += a != b || std::strcmp(ours, theirs) != 0;
    }
    ok &= report(what, differ, n);
  }

  differ = 0;
  for (std::size_t i = 0; i < n; ++i)  // Friday is 0 here, 5 in <chrono>
    differ += DAYOFWEEK(in.days[i]) != (chrono_weekday(in.days[i]) + 2) % 7;
  ok &= report("DAYOFWEEK / chrono:weekday", differ, n);

  differ = 0;
  for (std::size_t i = 0; i < n; ++i)
    differ += std::strcmp(DAYNAME(in.days[i]), chrono_weekday_name(in.days[i])) != 0;
  ok &= report("DAYNAME / chrono:weekday+name", differ, n);
  return ok;
}

}  // namespace temprix_bench
