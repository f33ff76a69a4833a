// The host API that takes short-date settings and weekday names from a
// locale's LC_TIME: temprix_profile_from_locale writes the profile keys
// intl/sShortDate and intl/sDate, temprix_strings_from_locale a string
// table.  Uses a locale object of its own (newlocale, nl_langinfo_l) and
// never the process's global locale, which belongs to the application.
#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "temprix.h"
#include "platform/linux/locale_pattern.h"
#include "platform/linux/profile_store.h"
#include "platform/linux/string_store.h"

namespace {

// An LC_TIME locale object, freed on every path out.
class TimeLocale {
 public:
  // NULL or "" is the user's locale from the environment (LC_ALL, LC_TIME,
  // LANG), as newlocale reads it.
  explicit TimeLocale(const char *name) noexcept
      : locale_(newlocale(LC_TIME_MASK, name != nullptr ? name : "",
                          static_cast<locale_t>(nullptr))) {}
  ~TimeLocale() {
    if (locale_ != static_cast<locale_t>(nullptr)) freelocale(locale_);
  }
  TimeLocale(const TimeLocale &) = delete;
  TimeLocale &operator=(const TimeLocale &) = delete;

  bool ok() const noexcept { return locale_ != static_cast<locale_t>(nullptr); }
  // Valid until this object is destroyed.
  const char *item(nl_item what) const noexcept { return nl_langinfo_l(what, locale_); }

 private:
  locale_t locale_;
};

}  // namespace

extern "C" {

TEMPRIX_API int temprix_profile_from_locale(const char *locale_name) {
  const TimeLocale locale(locale_name);
  if (!locale.ok()) return -1;
  temprix::platform::ShortDateSettings settings;
  if (!temprix::platform::short_date_from_d_fmt(locale.item(D_FMT), settings))
    return -1;
  // Both keys in one change, so that no reader sees a new pattern with an
  // old separator.
  using temprix::platform::make_assignment;
  temprix::platform::ProfileAssignment both[2]{};
  const bool made =
      make_assignment(both[0], "intl", 4, "sShortDate", 10, settings.pattern,
                      std::strlen(settings.pattern)) &&
      make_assignment(both[1], "intl", 4, "sDate", 5, settings.separator,
                      std::strlen(settings.separator));
  if (!made || !temprix::platform::profile_merge(both, 2)) {
    temprix::platform::free_assignments(both, 2);  // NULL blocks free nothing
    return -1;
  }
  return 0;
}

TEMPRIX_API int temprix_strings_from_locale(const void *instance, int16_t base_id,
                                            const char *locale_name) {
  if (instance == nullptr) return -1;
  const TimeLocale locale(locale_name);
  if (!locale.ok()) return -1;
  // DAY_1 is Sunday; the library's weekday index 0 is Friday (DAY_6), so
  // index i takes DAY_1 + (i + 5) % 7.
  static constexpr nl_item kDay[7] = {DAY_6, DAY_7, DAY_1, DAY_2,
                                      DAY_3, DAY_4, DAY_5};
  // The names stay valid while `locale` lives; all seven go in one change.
  const char *names[7];
  int16_t ids[7];
  for (int i = 0; i < 7; ++i) {
    names[i] = locale.item(kDay[i]);
    if (names[i] == nullptr || *names[i] == '\0') return -1;  // nothing changed
    ids[i] = static_cast<int16_t>(base_id + i);  // 16-bit arithmetic, as documented
  }
  return temprix::platform::string_put_all(instance, ids, names, 7) ? 0 : -1;
}

}  // extern "C"
