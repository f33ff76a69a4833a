/* A C99 program linked with the static library by the C driver alone
 * (cc app.c libtemprix.a -lpthread), built and run by
 * static_archive_test.py.  It checks the rows of the shared case tables
 * that it is given (static_c_cases.h, written by that script from
 * tests/cases), under each row's settings set through the profile, and
 * the host stores that need memory: a profile file loaded (argv[1]) and
 * refused (/dev/zero), and string tables set by hand and from a locale.
 * Prints the rows and checks it made; exits 1 on any wrong result. */
#include <stdio.h>
#include <string.h>

#include "temprix.h"

struct tojul_row {
  const char *what, *pattern, *separator;
  int century;
  const char *text;
  long expected;
};
struct todate_row {
  const char *what, *pattern, *separator;
  long day_number;
  const char *expected;
  int length;
};
struct strdate_row {
  const char *what, *pattern, *separator;
  int month, day, year;
  const char *expected;
};
struct lastday_row {
  const char *what, *pattern, *separator;
  int first_year;
  const char *text, *rewritten;
  long expected;
};

#include "static_c_cases.h"

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

static int failures = 0;
static int checks = 0;

static void expect_long(const char *what, long got, long want) {
  ++checks;
  if (got != want) {
    fprintf(stderr, "%s: got %ld, expected %ld\n", what, got, want);
    ++failures;
  }
}

static void expect_text(const char *what, const char *got, const char *want) {
  ++checks;
  if (strcmp(got, want) != 0) {
    fprintf(stderr, "%s: got \"%s\", expected \"%s\"\n", what, got, want);
    ++failures;
  }
}

/* The row's settings, through the profile store. */
static void apply(const char *pattern, const char *separator) {
  temprix_profile_clear();
  if (pattern != NULL) expect_long("profile set", temprix_profile_set("intl", "sShortDate", pattern), 0);
  if (separator != NULL) expect_long("profile set", temprix_profile_set("intl", "sDate", separator), 0);
  INITDATE();
}

int main(int argc, char **argv) {
  char text[TEMPRIX_DATE_TEXT_MAX], error[256];
  size_t i, rows = 0;
  static int module;
  static const char *const names[7] = {"vendredi", "samedi", "dimanche", "lundi",
                                       "mardi", "mercredi", "jeudi"};
  if (argc != 2) {
    fprintf(stderr, "usage: %s PROFILE.INI\n", argv[0]);
    return 2;
  }

  for (i = 0; i < COUNT(tojul_rows); ++i, ++rows) {
    const struct tojul_row *r = &tojul_rows[i];
    apply(r->pattern, r->separator);
    SETBASEYEAR((int16_t)r->century);
    expect_long(r->what, (long)TOJUL(r->text), r->expected);
    SETBASEYEAR(19);
  }
  for (i = 0; i < COUNT(todate_rows); ++i, ++rows) {
    const struct todate_row *r = &todate_rows[i];
    apply(r->pattern, r->separator);
    expect_long(r->what, TODATE(text, (int32_t)r->day_number), r->length);
    expect_text(r->what, text, r->expected);
  }
  for (i = 0; i < COUNT(strdate_rows); ++i, ++rows) {
    const struct strdate_row *r = &strdate_rows[i];
    apply(r->pattern, r->separator);
    STRDATE(text, (int16_t)r->month, (int16_t)r->day, (int16_t)r->year);
    expect_text(r->what, text, r->expected);
  }
  for (i = 0; i < COUNT(lastday_rows); ++i, ++rows) {
    const struct lastday_row *r = &lastday_rows[i];
    apply(r->pattern, r->separator);
    expect_long("year window", temprix_set_year_window((int16_t)r->first_year), 0);
    strcpy(text, r->text);
    expect_long(r->what, (long)LASTDAYOFMONTH(text), r->expected);
    expect_text(r->what, text, r->rewritten);
    temprix_set_year_window(1900);
  }

  /* A file (the last of a key given twice counts), then one refused. */
  temprix_profile_clear();
  expect_long("profile load", temprix_profile_load(argv[1], error, sizeof error), 0);
  INITDATE();
  TODATE(text, 150186);
  expect_text("after the profile load", text, "25.12.1993");
  expect_long("load of /dev/zero", temprix_profile_load("/dev/zero", error, sizeof error), -1);
  expect_text("its message", error, "/dev/zero: larger than 16 MiB, the most a profile file may hold");
  temprix_profile_clear();
  INITDATE();

  /* String tables: set by hand, cleared, then from the C locale. */
  for (i = 0; i < 7; ++i) expect_long("strings set", temprix_strings_set(&module, (int16_t)(100 + i), names[i]), 0);
  expect_long("DAYNAMEEX", DAYNAMEEX(&module, 100, text, (int16_t)sizeof text, 152384), 6);
  expect_text("DAYNAMEEX", text, "samedi");
  temprix_strings_clear(&module);
  expect_long("DAYNAMEEX after the clear", DAYNAMEEX(&module, 100, text, (int16_t)sizeof text, 152384), 0);
  expect_long("strings from the C locale", temprix_strings_from_locale(&module, 100, "C"), 0);
  DAYNAMEEX(&module, 100, text, (int16_t)sizeof text, 152384);
  expect_text("DAYNAMEEX from the C locale", text, "Saturday");
  temprix_strings_clear(&module);

  printf("%lu rows, %d checks, %d wrong\n", (unsigned long)rows, checks, failures);
  return failures == 0 ? 0 : 1;
}
