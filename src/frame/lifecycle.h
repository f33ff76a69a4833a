// The library's load and unload entries, mapped onto each target's loader
// by a file of its own (lifecycle_elf.cpp, and the Windows DllMain).
#pragma once

#include <cstdint>

namespace temprix {

// Runs once at load with the module instance, the data segment, the size of
// the local heap and the command line.  Unlocks the data segment when the
// heap size is not 0, and returns 1.  Touches neither the format settings
// nor the base year: they hold their load values already.
int load_entry(const void *instance, std::uint16_t data_segment,
               std::uint16_t heap_size, const char *command_line) noexcept;

// WEP: runs the exit routine when loading completed, unlocks the data
// segment in every case, and returns 1.
std::int16_t unload_entry(std::int16_t exit_code) noexcept;

// The heap size the module asks for at load; no operation uses the heap.
inline constexpr std::uint16_t kLocalHeapSize = 1024;

}  // namespace temprix
