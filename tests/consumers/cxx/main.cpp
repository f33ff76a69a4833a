// A C++17 program built against an installed TEMPRIX found with
// find_package and linked with the static library.  Uses temprix.hpp and
// a few C calls with the default settings; exits non-zero, naming the
// call, on any wrong result.
#include <temprix.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

int failures = 0;

template <typename T>
void expect(const char *call, const T &got, const T &want) {
  if (!(got == want)) {
    std::fprintf(stderr, "%s gave a wrong result\n", call);
    ++failures;
  }
}

}  // namespace

int main() {
  using std::optional;
  using temprix::day_t;

  // The view stops before the "4", so the year is 93.
  const std::string_view typed = std::string_view("12/25/934").substr(0, 8);
  expect("parse_date(\"12/25/93\")", temprix::parse_date(typed), optional<day_t>(150186));
  expect("parse_date(\"2/30/93\")", temprix::parse_date("2/30/93"), optional<day_t>());
  expect("format_date(150186)", temprix::format_date(150186), std::string("12/25/93"));
  expect("format_date(1, 5, 2005)", temprix::format_date(1, 5, 2005), std::string("01/05/05"));
  expect("day_name(152384)", temprix::day_name(152384), std::string_view("Saturday"));

  const auto end = temprix::last_day_of_month("2/10/2000");
  expect("last_day_of_month(\"2/10/2000\")", end.has_value(), true);
  if (end) {
    expect("  day number", end->day_number, day_t{152443});
    expect("  text", end->text, std::string("02/29/00"));
  }

  static const char instance = 0;
  temprix_strings_set(&instance, 101, "Samstag");  // weekday index 1
  expect("day_name_from_strings", temprix::day_name_from_strings(&instance, 100, 152384),
         std::string("Samstag"));

  expect("set_base_century(20)", temprix::set_base_century(20), optional<std::int16_t>(19));
  expect("parse_date(\"12/25/05\")", temprix::parse_date("12/25/05"), optional<day_t>(154569));
  expect("set_base_century(14)", temprix::set_base_century(14), optional<std::int16_t>());
  expect("YEARNAME(154569)", YEARNAME(154569), std::int16_t{2005});

  if (failures == 0) std::printf("c++ consumer: all results right\n");
  return failures == 0 ? 0 : 1;
}
