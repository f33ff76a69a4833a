// A fresh process sees the load values before any call: base year 1900 and
// the format state not loaded; and the first text operation loads the
// settings even after an INITDATE.  Runs alone (no other test in this
// program, which is linked with every object of the library, so the ELF
// load entry runs as it does for the shared library).
#include <cstdio>

#include "datetext/datetext.h"
#include "platform/platform.h"
#include "temprix.h"

int main() {
  int passed = 0, failed = 0;
  auto check = [&](bool ok, const char *what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    (ok ? passed : failed) += 1;
  };
  check(temprix::platform::unlock_data_segment_calls() == 1,
        "the load entry ran once and unlocked the data segment");
  check(!temprix::format_state_loaded(), "format state not loaded at load");
  const temprix::FormatState s = temprix::format_state_snapshot();
  check(s.order == temprix::FieldOrder::year_month_day && s.year_digits == 0 && s.output_format[0] == '\0' &&
            s.pattern[0] == '\0' && s.separator[0] == '\0',
        "format state all zero at load");
  check(temprix::base_year() == 1900, "base year 1900 at load");
  check(temprix_year_window() == 1900, "the two-digit-year window starts at 1900");
  {
    char as[TEMPRIX_DATE_TEXT_MAX];
    temprix_todate_as(as, 150186, "dd.MM.yyyy", ".");
    check(!temprix::format_state_loaded() && temprix::format_state_snapshot().order == temprix::FieldOrder::year_month_day,
          "temprix_todate_as neither loads nor changes the shared settings");
  }

  INITDATE();
  check(!temprix::format_state_loaded(), "INITDATE does not set the loaded flag");
  char text[TEMPRIX_DATE_TEXT_MAX];
  STRDATE(text, 12, 25, 1993);
  check(temprix::format_state_loaded(), "the first text operation sets it");
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_set("intl", "sDate", ".");
  check(TOJUL("25.12.1993") == 0, "later text operations do not reload");
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
