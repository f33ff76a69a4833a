// Loading the shared library again with dlopen after dlclose starts from
// the load values: base year (the two-digit-year window) 1900, format
// state unloaded, empty profile.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>

namespace {

struct Library {
  void *handle = dlopen(TEMPRIX_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (handle != nullptr) dlclose(handle);
  }
  template <typename F>
  F get(const char *name) {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
};

using SetBaseYear = int16_t (*)(int16_t);
using ToJul = int32_t (*)(const char *);
using ProfileSet = int (*)(const char *, const char *, const char *);
using StringsSet = int (*)(const void *, int16_t, const char *);

TEST(Reload, EachLoadStartsFromTheLoadValues) {
  for (int round = 0; round < 2; ++round) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto set_base_year = lib.get<SetBaseYear>("SETBASEYEAR");
    auto tojul = lib.get<ToJul>("TOJUL");
    auto profile_set = lib.get<ProfileSet>("temprix_profile_set");
    ASSERT_TRUE(set_base_year && tojul && profile_set);

    EXPECT_EQ(set_base_year(20), 19) << "round " << round;  // 1900 at load
    // Not loaded yet, so the first text operation reads this profile.  A
    // state left over from the first round would read month first.
    ASSERT_EQ(profile_set("intl", "sShortDate", "dd/MM/yyyy"), 0);
    EXPECT_EQ(tojul("25/12/1993"), 150186) << "round " << round;
    EXPECT_EQ(tojul("12/25/1993"), 0) << "round " << round;
    // A string table too: the unload frees both stores (the leak checker of
    // the sanitizer stage sees any block a dlclose leaves behind).
    auto strings_set = lib.get<StringsSet>("temprix_strings_set");
    ASSERT_TRUE(strings_set);
    static int module;
    ASSERT_EQ(strings_set(&module, 100, "samedi"), 0);
  }
}

// A window off a century, set in one load, is gone in the next: the window
// starts at 1900 again, and SETBASEYEAR reports its century.
TEST(Reload, TheYearWindowStartsAt1900) {
  using SetWindow = int (*)(int16_t);
  using Window = int16_t (*)();
  for (int round = 0; round < 2; ++round) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    auto set_window = lib.get<SetWindow>("temprix_set_year_window");
    auto window = lib.get<Window>("temprix_year_window");
    auto tojul = lib.get<ToJul>("TOJUL");
    ASSERT_TRUE(set_window && window && tojul);
    EXPECT_EQ(window(), 1900) << "round " << round;
    EXPECT_EQ(tojul("12/25/49"), 134115) << "round " << round;  // 1949
    ASSERT_EQ(set_window(1950), 0);
    EXPECT_EQ(tojul("12/25/49"), 170640) << "round " << round;  // 2049
  }
}

TEST(Reload, TheLibraryIsReallyUnloaded) {
  { Library lib; ASSERT_NE(lib.handle, nullptr) << dlerror(); }
  void *still = dlopen(TEMPRIX_SHARED_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(still, nullptr) << "dlclose left the library loaded";
  if (still != nullptr) dlclose(still);
}

}  // namespace
