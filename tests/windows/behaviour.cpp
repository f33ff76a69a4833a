// The behaviour tables of the native tests (tests/cases/), run against
// temprix.dll through its import library as a Windows caller links it, with
// the settings in the real profile; and DAYNAMEEX on this program's own
// string table (day_names.rc).  Changes the "intl" profile keys while it runs
// and puts them back.
#include <windows.h>

#include "harness.h"
#include "profile_guard.h"
#include "tables.h"
#include "temprix.h"

namespace {

// The fifteen exports as the header declares them, called through the
// import library.
struct Imported {
  decltype(&WEP) wep = &WEP;
  decltype(&DAYNAME) day_name = &DAYNAME;
  decltype(&DAYSINMONTH) days_in_month = &DAYSINMONTH;
  decltype(&_FROMJULIAN) from_julian = &_FROMJULIAN;
  decltype(&ISLEAPYEAR) is_leap_year = &ISLEAPYEAR;
  decltype(&TODATE) to_date = &TODATE;
  decltype(&TOJUL) to_jul = &TOJUL;
  decltype(&_TOJULIAN) to_julian = &_TOJULIAN;
  decltype(&YEARNAME) year_name = &YEARNAME;
  decltype(&STRDATE) str_date = &STRDATE;
  decltype(&DAYOFWEEK) day_of_week = &DAYOFWEEK;
  decltype(&INITDATE) init_date = &INITDATE;
  decltype(&LASTDAYOFMONTH) last_day_of_month = &LASTDAYOFMONTH;
  decltype(&SETBASEYEAR) set_base_year = &SETBASEYEAR;
  decltype(&DAYNAMEEX) day_name_ex = &DAYNAMEEX;
};

}  // namespace

int main() {
  temprix_wintest::ProfileGuard profile;
  const Imported api;
  temprix_wintest::run_calendar_tables(api);
  temprix_wintest::run_text_tables(api);
  temprix_wintest::run_day_name_ex(api, GetModuleHandleA(nullptr),
                                   GetModuleHandleA("temprix.dll"));
  profile.restore();
  temprix_wintest::check(profile.restored(), "profile", "the intl keys are as they were");
  return temprix_wintest::finish("temprix_windows_behaviour");
}
