// Calls every export of temprix.dll as a 32-bit stdcall caller (Visual
// Basic, Delphi, C# P/Invoke) does: through a pointer declared WINAPI and
// bound by ordinal.  The shared tables run through these pointers with the
// stack pointer compared before and after every call, and each export is
// then called a million times in a loop that must leave the stack pointer
// where it was.  The pointer types are written out here, not taken from
// temprix.h, so that a DLL built with any other convention fails even when
// its header agrees with it.  On x64 WINAPI is the platform's one
// convention; the program runs there too, as the by-ordinal table test.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "day_names.h"
#include "harness.h"
#include "profile_guard.h"
#include "tables.h"

using temprix_wintest::check;
using temprix_wintest::expect_eq;

namespace {

// What a stdcall caller declares, from the widths of the export table:
// 16-bit numbers, 32-bit day numbers, single-byte text.
using WepFn = std::int16_t(WINAPI *)(std::int16_t);
using DayNameFn = const char *(WINAPI *)(std::int32_t);
using DaysInMonthFn = std::int16_t(WINAPI *)(std::int16_t, std::int16_t);
using FromJulianFn = std::int32_t(WINAPI *)(std::int16_t *, std::int16_t *, std::int16_t *,
                                            std::int32_t);
using IsLeapYearFn = std::int16_t(WINAPI *)(std::int16_t);
using ToDateFn = std::int16_t(WINAPI *)(char *, std::int32_t);
using ToJulFn = std::int32_t(WINAPI *)(const char *);
using ToJulianFn = std::int32_t(WINAPI *)(std::int16_t, std::int16_t, std::int16_t);
using YearNameFn = std::int16_t(WINAPI *)(std::int32_t);
using StrDateFn = std::int16_t(WINAPI *)(char *, std::int16_t, std::int16_t, std::int16_t);
using DayOfWeekFn = std::int16_t(WINAPI *)(std::int32_t);
using InitDateFn = void(WINAPI *)();
using LastDayOfMonthFn = std::int32_t(WINAPI *)(char *);
using SetBaseYearFn = std::int16_t(WINAPI *)(std::int16_t);
using DayNameExFn = std::int16_t(WINAPI *)(const void *, std::int16_t, char *, std::int16_t,
                                           std::int32_t);

// The stack pointer at this point of the caller.  The program is built with
// -fno-defer-pop and a frame pointer (tests/windows/CMakeLists.txt), so the
// compiler has finished with a call's arguments when the next read runs.
[[gnu::always_inline]] inline std::uintptr_t stack_pointer() {
  std::uintptr_t sp;
#if defined(__i386__)
  asm volatile("movl %%esp, %0" : "=r"(sp)::"memory");
#else
  asm volatile("movq %%rsp, %0" : "=r"(sp)::"memory");
#endif
  return sp;
}

// Puts the stack pointer back where the compiler believes it is, after a
// callee that popped too little or too much, so that the failure is
// reported instead of crashing the caller.
[[gnu::always_inline]] inline void reset_stack_pointer(std::uintptr_t sp) {
#if defined(__i386__)
  asm volatile("movl %0, %%esp" ::"r"(sp) : "memory");
#else
  asm volatile("movq %0, %%rsp" ::"r"(sp) : "memory");
#endif
}

// Per export: the calls checked, and how many moved the stack pointer.
struct StackRecord {
  const char *name;
  long calls = 0;
  long moved = 0;
  long long first_change = 0;  // bytes, after minus before, of the first that moved
};

void note(StackRecord &record, std::uintptr_t before, std::uintptr_t after) {
  ++record.calls;
  if (after == before) return;
  if (record.moved++ == 0)
    record.first_change = static_cast<long long>(after) - static_cast<long long>(before);
}

// One export bound by ordinal; each call compares the stack pointer.  The
// parameters are the pointer's own, so the callers' arguments convert as in
// a direct call.
template <typename Fn>
struct Checked;

template <typename R, typename... Params>
struct Checked<R(WINAPI *)(Params...)> {
  R(WINAPI *fn)(Params...) = nullptr;
  StackRecord *record = nullptr;

  R operator()(Params... args) const {
    const std::uintptr_t before = stack_pointer();
    if constexpr (std::is_void_v<R>) {
      fn(args...);
      const std::uintptr_t after = stack_pointer();
      if (after != before) reset_stack_pointer(before);
      note(*record, before, after);
    } else {
      const R result = fn(args...);
      const std::uintptr_t after = stack_pointer();
      if (after != before) reset_stack_pointer(before);
      note(*record, before, after);
      return result;
    }
  }
};

struct ByOrdinal {
  Checked<WepFn> wep;
  Checked<DayNameFn> day_name;
  Checked<DaysInMonthFn> days_in_month;
  Checked<FromJulianFn> from_julian;
  Checked<IsLeapYearFn> is_leap_year;
  Checked<ToDateFn> to_date;
  Checked<ToJulFn> to_jul;
  Checked<ToJulianFn> to_julian;
  Checked<YearNameFn> year_name;
  Checked<StrDateFn> str_date;
  Checked<DayOfWeekFn> day_of_week;
  Checked<InitDateFn> init_date;
  Checked<LastDayOfMonthFn> last_day_of_month;
  Checked<SetBaseYearFn> set_base_year;
  Checked<DayNameExFn> day_name_ex;
};

struct Export {
  WORD ordinal;
  const char *name;
};

constexpr Export kExports[] = {
#define TEMPRIX_EXPORT(ordinal, name) {ordinal, #name},
#include "exports.inc"
#undef TEMPRIX_EXPORT
};
constexpr std::size_t kExportCount = sizeof kExports / sizeof kExports[0];

StackRecord g_records[kExportCount];

// Binds `slot` to the export `name` by its ordinal in exports.inc.
template <typename Fn>
bool bind(HMODULE module, const char *name, Checked<Fn> &slot) {
  for (std::size_t i = 0; i < kExportCount; ++i) {
    if (std::strcmp(kExports[i].name, name) != 0) continue;
    g_records[i].name = name;
    slot.record = &g_records[i];
    slot.fn = reinterpret_cast<decltype(slot.fn)>(reinterpret_cast<void (*)()>(
        GetProcAddress(module, MAKEINTRESOURCEA(kExports[i].ordinal))));
    check(slot.fn != nullptr, "bind by ordinal", name);
    return slot.fn != nullptr;
  }
  check(false, "bind by ordinal: not in exports.inc", name);
  return false;
}

bool bind_all(HMODULE module, ByOrdinal &api) {
  bool ok = true;
  ok &= bind(module, "WEP", api.wep);
  ok &= bind(module, "DAYNAME", api.day_name);
  ok &= bind(module, "DAYSINMONTH", api.days_in_month);
  ok &= bind(module, "_FROMJULIAN", api.from_julian);
  ok &= bind(module, "ISLEAPYEAR", api.is_leap_year);
  ok &= bind(module, "TODATE", api.to_date);
  ok &= bind(module, "TOJUL", api.to_jul);
  ok &= bind(module, "_TOJULIAN", api.to_julian);
  ok &= bind(module, "YEARNAME", api.year_name);
  ok &= bind(module, "STRDATE", api.str_date);
  ok &= bind(module, "DAYOFWEEK", api.day_of_week);
  ok &= bind(module, "INITDATE", api.init_date);
  ok &= bind(module, "LASTDAYOFMONTH", api.last_day_of_month);
  ok &= bind(module, "SETBASEYEAR", api.set_base_year);
  ok &= bind(module, "DAYNAMEEX", api.day_name_ex);
  return ok;
}

// Every export was called by the tables, and none moved the stack pointer.
void check_records(const char *group) {
  for (const StackRecord &r : g_records) {
    check(r.calls > 0, group, "an export the tables never called");
    check(r.moved == 0, group, r.name);
    if (r.moved != 0)
      std::printf("     %ld of %ld calls moved the stack pointer, the first by %+lld bytes\n",
                  r.moved, r.calls, r.first_change);
  }
}

constexpr long kLoopCalls = 1000000;
constexpr long kProfileLoopCalls = 1000;

// `calls` calls of `fn` with the same arguments; stops at the first that
// moves the stack pointer.  Returns the stack pointer's change over the loop.
template <typename Fn, typename... Args>
[[gnu::noinline]] long long loop_change(long calls, Fn fn, Args... args) {
  const std::uintptr_t before = stack_pointer();
  for (long i = 0; i < calls; ++i) {
    fn(args...);
    const std::uintptr_t now = stack_pointer();
    if (now != before) {
      reset_stack_pointer(before);
      return static_cast<long long>(now) - static_cast<long long>(before);
    }
  }
  return static_cast<long long>(stack_pointer()) - static_cast<long long>(before);
}

void run_loops(const ByOrdinal &api, HINSTANCE self) {
  std::int16_t month = 0, day = 0, year = 0;
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  char month_end[TEMPRIX_DATE_TEXT_MAX] = "02/01/93";  // rewritten to 02/28/93, stays valid
  const std::int32_t k1Jan2000 = 152384;
  const char *group = "a loop of calls leaves the stack pointer unchanged";
  expect_eq(loop_change(kLoopCalls, api.wep.fn, std::int16_t{0}), 0, group, "WEP");
  expect_eq(loop_change(kLoopCalls, api.day_name.fn, k1Jan2000), 0, group, "DAYNAME");
  expect_eq(loop_change(kLoopCalls, api.days_in_month.fn, std::int16_t{2}, std::int16_t{2000}),
            0, group, "DAYSINMONTH");
  expect_eq(loop_change(kLoopCalls, api.from_julian.fn, &month, &day, &year, k1Jan2000), 0,
            group, "_FROMJULIAN");
  expect_eq(loop_change(kLoopCalls, api.is_leap_year.fn, std::int16_t{2000}), 0, group,
            "ISLEAPYEAR");
  expect_eq(loop_change(kLoopCalls, api.to_date.fn, buffer, k1Jan2000), 0, group, "TODATE");
  expect_eq(loop_change(kLoopCalls, api.to_jul.fn, "12/25/93"), 0, group, "TOJUL");
  expect_eq(loop_change(kLoopCalls, api.to_julian.fn, std::int16_t{12}, std::int16_t{25},
                        std::int16_t{1993}),
            0, group, "_TOJULIAN");
  expect_eq(loop_change(kLoopCalls, api.year_name.fn, k1Jan2000), 0, group, "YEARNAME");
  expect_eq(loop_change(kLoopCalls, api.str_date.fn, buffer, std::int16_t{12}, std::int16_t{25},
                        std::int16_t{1993}),
            0, group, "STRDATE");
  expect_eq(loop_change(kLoopCalls, api.day_of_week.fn, k1Jan2000), 0, group, "DAYOFWEEK");
  // INITDATE reads the profile, under Wine through the Wine server (about
  // half a millisecond a call): a thousand calls, not a million.  Having
  // no arguments, it pops none under either convention.
  expect_eq(loop_change(kProfileLoopCalls, api.init_date.fn), 0, group, "INITDATE");
  expect_eq(loop_change(kLoopCalls, api.last_day_of_month.fn, month_end), 0, group,
            "LASTDAYOFMONTH");
  expect_eq(loop_change(kLoopCalls, api.set_base_year.fn, std::int16_t{19}), 0, group,
            "SETBASEYEAR");
  expect_eq(loop_change(kLoopCalls, api.day_name_ex.fn, static_cast<const void *>(self),
                        std::int16_t{TEST_DAY_NAMES_BASE}, buffer, std::int16_t{sizeof buffer},
                        k1Jan2000),
            0, group, "DAYNAMEEX");
  // The arguments arrived where the callee looked for them, to the last call.
  temprix_wintest::expect_text(buffer, "Samedi", "after the loops", "DAYNAMEEX's buffer");
  temprix_wintest::expect_text(month_end, "02/28/93", "after the loops",
                               "LASTDAYOFMONTH's buffer");
  expect_eq(year, 2000, "after the loops", "_FROMJULIAN's year");
}

}  // namespace

int main() {
  temprix_wintest::ProfileGuard profile;
  temprix_wintest::ProfileGuard::set(nullptr, nullptr);
  const HMODULE module = LoadLibraryA("temprix.dll");
  check(module != nullptr, "load", "LoadLibraryA");
  ByOrdinal api;
  if (module != nullptr && bind_all(module, api)) {
    const HINSTANCE self = GetModuleHandleA(nullptr);
    temprix_wintest::run_calendar_tables(api);
    temprix_wintest::run_text_tables(api);
    temprix_wintest::run_day_name_ex(api, self, module);
    check_records("the tables leave the stack pointer unchanged around every call");
    run_loops(api, self);
  }
  profile.restore();
  check(profile.restored(), "profile", "the intl keys are as they were");
  return temprix_wintest::finish("temprix_windows_calling_convention");
}
