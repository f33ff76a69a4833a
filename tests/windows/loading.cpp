// Loads temprix.dll with LoadLibraryA, as a caller that binds at run time
// does, and checks its export table (each entry by name and by ordinal, and
// no other entry) and that a reload starts again from the load values.
// Not linked with the import library, so FreeLibrary really unloads it.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <initializer_list>

#include "harness.h"
#include "profile_guard.h"
#include "temprix.h"

using temprix_wintest::expect_eq;
using temprix_wintest::check;

namespace {

struct Export {
  WORD ordinal;
  const char *name;
};

constexpr Export kExports[] = {
#define TEMPRIX_EXPORT(ordinal, name) {ordinal, #name},
#include "exports.inc"
#undef TEMPRIX_EXPORT
};
constexpr DWORD kExportCount = sizeof kExports / sizeof kExports[0];

const char kDll[] = "temprix.dll";

// GetProcAddress's FARPROC as the export's own type (through void (*)(),
// the type a cast between function pointers goes by).
template <typename F>
F lookup(HMODULE module, const char *name) {
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const Export *expected_export(const char *name) {
  for (const Export &e : kExports)
    if (std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

// Each name and its ordinal lead to the same function.
void check_by_name_and_ordinal(HMODULE module) {
  for (const Export &e : kExports) {
    const FARPROC by_name = GetProcAddress(module, e.name);
    const FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(e.ordinal));
    check(by_name != nullptr, "export by name", e.name);
    check(by_ordinal == by_name, "export by ordinal gives the name's address", e.name);
  }
  // Neighbours of the table and names that must stay inside.
  check(GetProcAddress(module, MAKEINTRESOURCEA(kExportCount + 1)) == nullptr,
        "export table", "no ordinal after the last");
  for (const char *name : {"DllMain", "SCANDATE", "temprix_profile_set",
                           "temprix_strings_set", "tojul"})
    check(GetProcAddress(module, name) == nullptr, "export table has no other name", name);
}

// The export directory of the loaded image: exactly the expected names, each
// at its ordinal, and no entry without a name.
void check_export_directory(HMODULE module) {
  const auto *base = reinterpret_cast<const unsigned char *>(module);
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &dir =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  check(dir.VirtualAddress != 0, "export directory", "present");
  if (dir.VirtualAddress == 0) return;
  const auto *exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + dir.VirtualAddress);
  expect_eq(exports->Base, 1, "export directory", "ordinals start at 1");
  expect_eq(exports->NumberOfFunctions, kExportCount, "export directory", "entries");
  expect_eq(exports->NumberOfNames, kExportCount, "export directory", "names");
  const char *dll_name = reinterpret_cast<const char *>(base + exports->Name);
  check(lstrcmpiA(dll_name, kDll) == 0, "export directory", "module name temprix.dll");

  const auto *names = reinterpret_cast<const DWORD *>(base + exports->AddressOfNames);
  const auto *ordinals = reinterpret_cast<const WORD *>(base + exports->AddressOfNameOrdinals);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    const char *name = reinterpret_cast<const char *>(base + names[i]);
    const Export *want = expected_export(name);
    check(want != nullptr, "export directory names only the fifteen", name);
    if (want != nullptr)
      expect_eq(ordinals[i] + exports->Base, want->ordinal, "export directory ordinal", name);
  }
}

struct Library {
  HMODULE module = nullptr;
  decltype(&SETBASEYEAR) set_base_year = nullptr;
  decltype(&TOJUL) to_jul = nullptr;
  decltype(&INITDATE) init_date = nullptr;

  bool load() {
    module = LoadLibraryA(kDll);
    if (module == nullptr) return false;
    set_base_year = lookup<decltype(&SETBASEYEAR)>(module, "SETBASEYEAR");
    to_jul = lookup<decltype(&TOJUL)>(module, "TOJUL");
    init_date = lookup<decltype(&INITDATE)>(module, "INITDATE");
    return set_base_year != nullptr && to_jul != nullptr && init_date != nullptr;
  }
};

// Day numbers from <chrono>'s civil calendar: days since 15 October 1582.
constexpr std::int32_t day_number(std::chrono::year_month_day date) {
  using std::chrono::sys_days;
  using namespace std::chrono_literals;
  return static_cast<std::int32_t>(
      (sys_days{date} - sys_days{1582y / std::chrono::October / 15}).count());
}
constexpr std::int32_t k25Dec1993 = day_number(std::chrono::year{1993} / 12 / 25);
constexpr std::int32_t k25Dec2093 = day_number(std::chrono::year{2093} / 12 / 25);
static_assert(k25Dec1993 == 150186);

// Moves the base year and the format settings away from their load values,
// unloads, loads again and finds both back at their load values.
void check_reload() {
  temprix_wintest::ProfileGuard profile;
  temprix_wintest::ProfileGuard::set(nullptr, nullptr);  // "MM/dd/yy" and "/"
  Library first;
  check(first.load(), "first load", "LoadLibraryA and the exports");
  if (first.module == nullptr) return;
  check_by_name_and_ordinal(first.module);
  check_export_directory(first.module);

  expect_eq(first.set_base_year(20), 19, "first load", "the base year starts at 1900");
  expect_eq(first.to_jul("12/25/93"), k25Dec2093, "first load",
            "a two-digit year takes the new base year");
  temprix_wintest::ProfileGuard::set("dd.MM.yy", ".");
  first.init_date();
  expect_eq(first.to_jul("25.12.93"), k25Dec2093, "first load",
            "day-first settings after INITDATE");

  // Back to month-first settings, which the reload must read again: the
  // day-first ones still loaded would make the month 25 and reject the text.
  temprix_wintest::ProfileGuard::set(nullptr, nullptr);
  check(FreeLibrary(first.module) != 0, "unload", "FreeLibrary");
  check(GetModuleHandleA(kDll) == nullptr, "unload", "the DLL is gone from the process");

  Library second;
  check(second.load(), "reload", "LoadLibraryA and the exports");
  if (second.module == nullptr) return;
  expect_eq(second.to_jul("12/25/93"), k25Dec1993, "reload",
            "base year 1900 and the settings read again on first use");
  expect_eq(second.set_base_year(21), 19, "reload", "the base year is 1900 again");
  FreeLibrary(second.module);
  profile.restore();
  check(profile.restored(), "profile", "the intl keys are as they were");
}

}  // namespace

int main() {
  check_reload();
  return temprix_wintest::finish("temprix_windows_loading");
}
