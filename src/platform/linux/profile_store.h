// The Linux profile: the keys an application sets through the host API or
// loads from an INI file, read by the profile reader.  Shared by the files
// of src/platform/linux/.
#pragma once

#include <string>
#include <vector>

namespace temprix::platform {

struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Parses INI text into entries, in file order.  On a malformed line returns
// false with the line number and what is wrong.
bool parse_ini(const std::string &text, std::vector<ProfileEntry> &entries,
               int &error_line, const char *&error_what);

// Sets (or, with value NULL, removes) one key; merges entries as one change.
void profile_put(const char *section, const char *key, const char *value);
void profile_merge(const std::vector<ProfileEntry> &entries);
void profile_remove_all();

// A copy of every key, in the order kept; lets the fuzz target check that a
// failed load left the profile as it was.  Allocates; no export uses it.
std::vector<ProfileEntry> profile_entries();

}  // namespace temprix::platform
