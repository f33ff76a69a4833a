// Compile-time proof that module_entry.h spells the loader's entry-point
// contract as <windows.h> does.  Emits no code and holds no state.
#include <windows.h>

#include <type_traits>

#include "platform/windows/module_entry.h"

namespace entry = temprix::platform::windows;

static_assert(entry::kProcessAttach == DLL_PROCESS_ATTACH);
static_assert(entry::kProcessDetach == DLL_PROCESS_DETACH);
static_assert(std::is_same_v<entry::EntryReason, DWORD>);
static_assert(std::is_same_v<entry::EntryResult, BOOL>);
static_assert(std::is_pointer_v<HINSTANCE> &&
              sizeof(entry::ModuleHandle) == sizeof(HINSTANCE));
