// ELF mapping of the load and unload entries: a constructor runs the load
// entry when the library is loaded (at start-up or by dlopen) and a
// destructor calls WEP when it is unloaded (at exit or by dlclose), then
// frees the profile and string tables the host filled, which are allocated
// (a dlopen and dlclose in a loop must not leak them).  The shared state
// needs neither: it is constant-initialised, so a fresh load starts from
// its load values before any code runs.
#include "frame/lifecycle.h"
#include "platform/platform.h"
#include "temprix.h"

namespace {

[[gnu::constructor]] void on_load() {
  temprix::load_entry(nullptr, 0, temprix::kLocalHeapSize, "");
}

[[gnu::destructor]] void on_unload() {
  WEP(0);
  temprix::platform::release_host_stores();
}

}  // namespace
