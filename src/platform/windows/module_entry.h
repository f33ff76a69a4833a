// What the Windows loader passes to a DLL's entry point, spelled without
// <windows.h> so that src/frame/ can define DllMain while only src/platform/
// includes OS headers.  module_entry.cpp checks each spelling against
// <windows.h>.  No state.
#pragma once

namespace temprix::platform::windows {

using ModuleHandle = void *;   // HINSTANCE of the DLL itself
using EntryReason = unsigned long;  // DWORD (32 bits on LLP64)
using EntryResult = int;       // BOOL: FALSE from process attach fails the load

inline constexpr EntryReason kProcessDetach = 0;  // DLL_PROCESS_DETACH
inline constexpr EntryReason kProcessAttach = 1;  // DLL_PROCESS_ATTACH

}  // namespace temprix::platform::windows

// The entry point's calling convention (WINAPI).
#define TEMPRIX_DLL_ENTRY_CALL __stdcall
