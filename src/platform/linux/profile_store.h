// The Linux profile: the keys an application sets through the host API or
// loads from an INI file, read by the profile reader.  Shared by the files
// of src/platform/linux/.  Plain C++ over malloc: nothing here throws, and
// nothing needs the C++ run time, so that the static library links into a
// C program with the C driver alone.
#pragma once

#include <cstddef>
#include <cstdint>

namespace temprix::platform {

// ---- The store (profile.cpp) ---------------------------------------------

// One key to merge: a block from malloc holding "section\0key\0value\0",
// the offsets of the key and the value in it, and the hash of the names.
// Names and value hold no NUL.
struct ProfileAssignment {
  char *block;
  std::uint32_t key_at;
  std::uint32_t value_at;
  std::uint32_t hash;
};

// Fills `out` with copies of the three texts (lengths without a NUL).
// False, with nothing allocated, when memory runs out or the block would
// not fit its 32-bit offsets.
bool make_assignment(ProfileAssignment &out, const char *section, std::size_t section_length,
                     const char *key, std::size_t key_length, const char *value,
                     std::size_t value_length) noexcept;

// Frees the blocks of assignments that were not merged.
void free_assignments(ProfileAssignment *list, std::size_t count) noexcept;

// Merges the keys in order as one change: a key already present (in any
// ASCII case) takes the new value and keeps its place and spelling, so the
// last of several wins; a new key goes at the end.  True: every block now
// belongs to the store.  False (memory ran out): the profile is unchanged
// and the blocks are still the caller's.
bool profile_merge(ProfileAssignment *list, std::size_t count) noexcept;

// Removes one key (nothing for an absent one), or every key.
void profile_remove(const char *section, const char *key) noexcept;
void profile_remove_all() noexcept;

// Calls visit() for every key, in the order kept (the order in which the
// keys were first set), under the store's lock: visit() must not call into
// the profile.  For the tests and the fuzz target; no export uses it.
using ProfileVisitor = void (*)(void *context, const char *section, const char *key,
                                const char *value);
void profile_visit(ProfileVisitor visit, void *context) noexcept;

// ---- INI text (ini.cpp) --------------------------------------------------

// A run of bytes in the text being parsed; may hold any byte but NUL.
struct TextSpan {
  const char *data;
  std::size_t size;
};

// Receives each key=value line in file order; returns false to stop.
using IniAssign = bool (*)(void *context, TextSpan section, TextSpan key, TextSpan value);

enum class IniStatus { kParsed, kMalformed, kStopped };

// Parses INI text of `size` bytes, calling assign() for each key.  Any
// byte may occur, NUL included (an error).  kMalformed: the line number (1
// for the first) and what is wrong, and assign() was called for the good
// lines before it only; kStopped: assign() returned false.  Allocates
// nothing.
IniStatus parse_ini(const char *text, std::size_t size, IniAssign assign, void *context,
                    std::size_t &error_line, const char *&error_what) noexcept;

// ---- The file (profile_file.cpp) -----------------------------------------

enum class FileStatus { kRead, kSystemError, kTooLarge, kOutOfMemory };

// Reads the whole of the file at `path` into a block from malloc (`data`,
// `size` bytes, no NUL added; the caller frees it) when it holds at most
// TEMPRIX_PROFILE_FILE_MAX bytes.  Any file that can be read will do (a
// FIFO, a pipe, a device), read to its end; a larger one, however it
// grows, stops at the first byte past the limit (kTooLarge).  kSystemError
// sets `error_number` (errno).  Opening a FIFO waits for a writer, as any
// reader of one does.
FileStatus read_profile_file(const char *path, char *&data, std::size_t &size,
                             int &error_number) noexcept;

}  // namespace temprix::platform
