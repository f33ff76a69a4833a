/* The per-call exports as a C program pays for them: _TOJULIAN, TODATE and
 * TOJUL through libtemprix.so, each beside its peer in the peers' shared
 * library (built at -O2), on inputs of its own, generated here with a
 * generator and a mix of impossible dates that the library was never tuned
 * on.  Each pass times every function over all its inputs, ours and the
 * peer one after the other; the ratio is that of the medians over the
 * passes.  Checks first that each peer gives the library's results on all
 * inputs and exits 1 if not; the timings are reported, never judged.
 *
 *   temprix_bench_c [passes]        (default 7) */
#define _POSIX_C_SOURCE 199309L
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "peers_c.h"
#include "temprix.h"

#define COUNT (1u << 20)
#define MAX_PASSES 31

static int16_t months[COUNT], days_of_month[COUNT], years[COUNT];
static int32_t day_numbers[COUNT];
static char texts[COUNT][32]; /* room for any int fields, as the compiler checks */
static volatile int64_t sink;

/* xorshift64: not the benchmark's generator, on purpose. */
static uint64_t state = 0x2545F4914F6CDD1Du;
static uint64_t next_random(void) {
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  return state;
}

static double now_ns(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e9 + (double)t.tv_nsec;
}

static int compare_doubles(const void *a, const void *b) {
  const double x = *(const double *)a, y = *(const double *)b;
  return x < y ? -1 : x > y;
}

static double median(double *v, int n) {
  qsort(v, (size_t)n, sizeof *v, compare_doubles);
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

/* Uniform real dates of 1583 to 2100 as parts, day numbers and "M/d/yy"
 * texts, of which one in five is replaced by an impossible one: a day one
 * to three past the month's end (at most 32), month 13 to 19, month 0 or
 * day 0. */
static void make_inputs(void) {
  const int32_t first = _TOJULIAN(1, 1, 1583), last = _TOJULIAN(12, 31, 2100);
  for (uint32_t i = 0; i < COUNT; ++i) {
    day_numbers[i] = first + (int32_t)(next_random() % (uint64_t)(last - first + 1));
    _FROMJULIAN(&months[i], &days_of_month[i], &years[i], day_numbers[i]);
    const int m = months[i], d = days_of_month[i], yy = years[i] % 100;
    if (next_random() % 5 != 0) {
      snprintf(texts[i], sizeof texts[i], "%d/%d/%02d", m, d, yy);
      continue;
    }
    switch (next_random() % 4) {
      case 0: {
        int past = DAYSINMONTH((int16_t)m, (int16_t)(1900 + yy)) + 1 + (int)(next_random() % 3);
        snprintf(texts[i], sizeof texts[i], "%d/%d/%02d", m, past > 32 ? 32 : past, yy);
        break;
      }
      case 1:
        snprintf(texts[i], sizeof texts[i], "%d/%d/%02d", 13 + (int)(next_random() % 7), d, yy);
        break;
      case 2: snprintf(texts[i], sizeof texts[i], "0/%d/%02d", d, yy); break;
      default: snprintf(texts[i], sizeof texts[i], "%d/0/%02d", m, yy); break;
    }
  }
}

static int check_agreement(void) {
  uint32_t differ_parts = 0, differ_text = 0, differ_print = 0, rejected = 0;
  for (uint32_t i = 0; i < COUNT; ++i) {
    char ours[TEMPRIX_DATE_TEXT_MAX], theirs[TEMPRIX_DATE_TEXT_MAX];
    differ_parts += _TOJULIAN(months[i], days_of_month[i], years[i]) !=
                    temprix_bench_chrono_day_from_parts(months[i], days_of_month[i], years[i]);
    const int32_t n = TOJUL(texts[i]);
    rejected += n == 0;
    differ_text += n != temprix_bench_strptime_timegm(texts[i]);
    const int16_t a = TODATE(ours, day_numbers[i]);
    const int16_t b = temprix_bench_gmtime_strftime(theirs, day_numbers[i]);
    differ_print += a != b || strcmp(ours, theirs) != 0;
  }
  printf("peers against the library on all %u inputs (%u texts rejected): %s\n", COUNT, rejected,
         differ_parts + differ_text + differ_print == 0 ? "agree" : "DIFFER");
  return differ_parts + differ_text + differ_print == 0;
}

enum { TOJULIAN, CHRONO, TODATE_OURS, STRFTIME, TOJUL_OURS, STRPTIME, FUNCTIONS };
static const char *const names[FUNCTIONS] = {"_TOJULIAN",         "chrono:sys_days{ymd}",
                                             "TODATE",            "gmtime_r+strftime",
                                             "TOJUL/mixed",       "strptime+timegm/mixed"};

/* ns per call of one function over all inputs. */
static double time_function(int which) {
  int64_t sum = 0;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const double start = now_ns();
  switch (which) {
    case TOJULIAN:
      for (uint32_t i = 0; i < COUNT; ++i) sum += _TOJULIAN(months[i], days_of_month[i], years[i]);
      break;
    case CHRONO:
      for (uint32_t i = 0; i < COUNT; ++i)
        sum += temprix_bench_chrono_day_from_parts(months[i], days_of_month[i], years[i]);
      break;
    case TODATE_OURS:
      for (uint32_t i = 0; i < COUNT; ++i) sum += TODATE(buffer, day_numbers[i]) + buffer[1];
      break;
    case STRFTIME:
      for (uint32_t i = 0; i < COUNT; ++i)
        sum += temprix_bench_gmtime_strftime(buffer, day_numbers[i]) + buffer[1];
      break;
    case TOJUL_OURS:
      for (uint32_t i = 0; i < COUNT; ++i) sum += TOJUL(texts[i]);
      break;
    default:
      for (uint32_t i = 0; i < COUNT; ++i) sum += temprix_bench_strptime_timegm(texts[i]);
      break;
  }
  const double elapsed = now_ns() - start;
  sink += sum;
  return elapsed / COUNT;
}

int main(int argc, char **argv) {
  int passes = argc > 1 ? atoi(argv[1]) : 7;
  if (passes < 1) passes = 1;
  if (passes > MAX_PASSES) passes = MAX_PASSES;
  make_inputs();
  if (!check_agreement()) return 1;

  static double times[FUNCTIONS][MAX_PASSES];
  for (int pass = 0; pass < passes; ++pass)
    for (int f = 0; f < FUNCTIONS; ++f) times[f][pass] = time_function(f);
  double medians[FUNCTIONS];
  for (int f = 0; f < FUNCTIONS; ++f) medians[f] = median(times[f], passes);

  static const double goals[3] = {1.0, 0.10, 0.083};
  printf("C caller, median of %d passes over %u inputs, ns per call:\n", passes, COUNT);
  for (int k = 0; k < 3; ++k) {
    const double ratio = medians[2 * k] / medians[2 * k + 1];
    printf("  %-12s %7.2f ns / %-22s %7.2f ns  = %.3f  goal <= %g: %s\n", names[2 * k],
           medians[2 * k], names[2 * k + 1], medians[2 * k + 1], ratio, goals[k],
           ratio <= goals[k] ? "met" : "NOT met");
  }
  return 0;
}
