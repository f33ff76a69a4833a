// Windows mapping of the load and unload entries: the loader calls DllMain
// with process attach when the DLL is loaded (at start-up or by LoadLibrary)
// and with process detach when it is unloaded (at exit or by FreeLibrary).
// The shared state needs neither: it is constant-initialised in the image's
// data, so every fresh load starts from its load values before any code runs.
#include "frame/lifecycle.h"
#include "platform/windows/module_entry.h"
#include "temprix.h"

namespace entry = temprix::platform::windows;

namespace {

// The exit codes WEP was given: the whole system going down, or this one
// library being freed.  WEP ignores them; they keep the call faithful.
constexpr std::int16_t kWepSystemExit = 1;
constexpr std::int16_t kWepFreeDll = 0;

}  // namespace

extern "C" entry::EntryResult TEMPRIX_DLL_ENTRY_CALL
DllMain(entry::ModuleHandle instance, entry::EntryReason reason, void *reserved) {
  switch (reason) {
    case entry::kProcessAttach:
      // The DLL has one flat data section (no segment selector, so 0) and is
      // given no command line.  A load entry that returned 0 fails the load.
      return temprix::load_entry(instance, 0, temprix::kLocalHeapSize, "");
    case entry::kProcessDetach:
      // reserved is non-NULL when the process is exiting, NULL for FreeLibrary.
      WEP(reserved != nullptr ? kWepSystemExit : kWepFreeDll);
      return 1;
    default:
      // Thread attach and detach: the library keeps no per-thread state.
      return 1;
  }
}
