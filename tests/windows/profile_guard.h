// Sets the short-date keys of the user's profile (section "intl") for a
// test and puts back what was there before, removing a key that was absent.
// On real Windows these keys are the user's regional settings, so every
// change is undone when the guard goes out of scope.
#pragma once

#include <windows.h>

#include <cstring>

namespace temprix_wintest {

class ProfileGuard {
 public:
  ProfileGuard() {
    save("sShortDate", short_date_, short_date_absent_);
    save("sDate", date_separator_, date_separator_absent_);
  }
  ~ProfileGuard() { restore(); }
  void restore() const {
    WriteProfileStringA("intl", "sShortDate", short_date_absent_ ? nullptr : short_date_);
    WriteProfileStringA("intl", "sDate", date_separator_absent_ ? nullptr : date_separator_);
  }
  ProfileGuard(const ProfileGuard &) = delete;
  ProfileGuard &operator=(const ProfileGuard &) = delete;

  // The guard put back what it found: each key as it was, or absent again.
  bool restored() const {
    char value[256];
    bool absent = false;
    save("sShortDate", value, absent);
    if (absent != short_date_absent_ || std::strcmp(value, short_date_) != 0) return false;
    save("sDate", value, absent);
    return absent == date_separator_absent_ && std::strcmp(value, date_separator_) == 0;
  }

  // Sets both keys; NULL removes a key, so that the reader's default applies.
  static void set(const char *short_date, const char *separator) {
    WriteProfileStringA("intl", "sShortDate", short_date);
    WriteProfileStringA("intl", "sDate", separator);
  }

 private:
  static void save(const char *key, char (&value)[256], bool &absent) {
    // A default no profile value can hold (a control character) tells an
    // absent key from an empty one.
    static const char kAbsent[] = "\x01";
    GetProfileStringA("intl", key, kAbsent, value, sizeof value);
    absent = std::strcmp(value, kAbsent) == 0;
  }

  char short_date_[256] = {};
  char date_separator_[256] = {};
  bool short_date_absent_ = false;
  bool date_separator_absent_ = false;
};

}  // namespace temprix_wintest
