// The small harness of the programs run under Wine (no test framework is
// cross-built): checks named by their group and case, each failure printed,
// and a summary that fails when a check failed or none ran.  Holds the
// counts of the one program that includes it.
#pragma once

#include <cstdio>
#include <cstring>

namespace temprix_wintest {

inline int g_checks = 0;
inline int g_failures = 0;

inline void check(bool ok, const char *group, const char *what) {
  ++g_checks;
  if (ok) return;
  ++g_failures;
  std::printf("FAIL %s: %s\n", group, what);
}

// Numbers of any width, printed as long long on failure.
template <typename A, typename E>
void expect_eq(A actual, E expected, const char *group, const char *what) {
  const bool ok = static_cast<long long>(actual) == static_cast<long long>(expected);
  check(ok, group, what);
  if (!ok)
    std::printf("     got %lld, want %lld\n", static_cast<long long>(actual),
                static_cast<long long>(expected));
}

inline void expect_text(const char *actual, const char *expected,
                        const char *group, const char *what) {
  const bool ok = actual != nullptr && std::strcmp(actual, expected) == 0;
  check(ok, group, what);
  if (!ok) std::printf("     got \"%s\", want \"%s\"\n", actual ? actual : "(null)", expected);
}

// Prints the summary; the program's exit code.
inline int finish(const char *program) {
  std::printf("%s: %d checks, %d failed\n", program, g_checks, g_failures);
  if (g_checks == 0) std::printf("%s: no check ran\n", program);
  return g_failures == 0 && g_checks > 0 ? 0 : 1;
}

}  // namespace temprix_wintest
