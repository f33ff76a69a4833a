/* A C99 program built against an installed TEMPRIX twice: found with
 * pkg-config and linked with the shared library, and found with
 * find_package in a C-only CMake project and linked with the static one.
 * Calls a few exports with the default settings and exits non-zero, naming
 * the call, on any wrong result. */
#include <stdio.h>
#include <string.h>

#include <temprix.h>

static int failures = 0;

static void expect_long(const char *call, long got, long want) {
  if (got != want) {
    fprintf(stderr, "%s gave %ld, expected %ld\n", call, got, want);
    ++failures;
  }
}

static void expect_text(const char *call, const char *got, const char *want) {
  if (strcmp(got, want) != 0) {
    fprintf(stderr, "%s gave \"%s\", expected \"%s\"\n", call, got, want);
    ++failures;
  }
}

int main(void) {
  char text[TEMPRIX_DATE_TEXT_MAX] = "2/1/93";
  temprix_part_t month = 0, day = 0, year = 0;

  expect_long("TOJUL(\"12/25/93\")", TOJUL("12/25/93"), 150186);
  expect_long("TOJUL(\"2/30/93\")", TOJUL("2/30/93"), 0);
  expect_long("_TOJULIAN(1, 1, 2000)", _TOJULIAN(1, 1, 2000), 152384);
  expect_long("_FROMJULIAN(152384)", _FROMJULIAN(&month, &day, &year, 152384), 2451545);
  expect_long("  month", month, 1);
  expect_long("  day", day, 1);
  expect_long("  year", year, 2000);
  expect_long("ISLEAPYEAR(1900)", ISLEAPYEAR(1900), 0);
  expect_long("DAYSINMONTH(2, 2000)", DAYSINMONTH(2, 2000), 29);
  expect_text("DAYNAME(152384)", DAYNAME(152384), "Saturday");

  expect_long("LASTDAYOFMONTH(\"2/1/93\")", LASTDAYOFMONTH(text), 149886);
  expect_text("  text", text, "02/28/93");
  expect_long("TODATE(0)", TODATE(text, 0), 8);
  expect_text("  text", text, "10/15/82");

  if (failures == 0) printf("c consumer: all results right\n");
  return failures == 0 ? 0 : 1;
}
