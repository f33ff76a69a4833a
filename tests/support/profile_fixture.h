// A fixture that starts every test from a known library state: an empty
// profile with the row's settings, freshly loaded, and base year 1900.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cases/text_cases.h"
#include "temprix.h"

namespace temprix_test {

inline void apply(const temprix_cases::Settings &settings) {
  temprix_profile_clear();
  if (settings.pattern != nullptr)
    temprix_profile_set("intl", "sShortDate", settings.pattern);
  if (settings.separator != nullptr)
    temprix_profile_set("intl", "sDate", settings.separator);
  INITDATE();
}

class LibraryState : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first text operation of a process loads the settings once more
    // (even after an INITDATE); take that load here, so that every test
    // sees only the loads it makes.
    TOJUL(nullptr);
    apply(temprix_cases::kDefaults);
    SETBASEYEAR(19);
  }
  void TearDown() override { SetUp(); }
};

// A printable name for a row's settings, for failure messages.  Built by
// appending to one string: g++ 12 at -O2 and above reports a false -Wrestrict
// inside operator+(const char *, std::string &&), which inserts at the front.
inline std::string describe(const temprix_cases::Settings &s) {
  std::string out;
  auto show = [&out](const char *key, const char *value) {
    out += key;
    if (value == nullptr) {
      out += " absent";
    } else {
      out += " \"";
      out += value;
      out += '"';
    }
  };
  show("sShortDate", s.pattern);
  out += ", ";
  show("sDate", s.separator);
  return out;
}

}  // namespace temprix_test
