// The profile store and INI reader against a slow, obviously correct
// reference: a vector searched from the front and a line parser over
// std::string.  Generated operations (loads of generated files, sets,
// removals, clears) go to both, and after each one the whole profile (every
// key in order, its spelling and value), the result and the message must be
// the same.  The names come from a small set in mixed case, so that keys
// are replaced, removed and set again often, and the store's index, its
// removed entries and its packing are all walked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/profile_store.h"
#include "platform/platform.h"
#include "temprix.h"

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string section, key, value;
  bool operator==(const Entry &) const = default;
};

void PrintTo(const Entry &e, std::ostream *out) {
  *out << "[" << e.section << "] " << e.key << "=" << e.value;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The reference profile: a key set again keeps its place and spelling and
// takes the new value; a removed key leaves the order of the rest.
struct Reference {
  std::vector<Entry> entries;

  std::vector<Entry>::iterator find(const std::string &section, const std::string &key) {
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (same_name(it->section, section) && same_name(it->key, key)) return it;
    return entries.end();
  }
  void put(const std::string &section, const std::string &key, const std::string *value) {
    auto it = find(section, key);
    if (value == nullptr) {
      if (it != entries.end()) entries.erase(it);
    } else if (it != entries.end()) {
      it->value = *value;
    } else {
      entries.push_back({section, key, *value});
    }
  }

  static std::string trim(const std::string &s, std::size_t from, std::size_t to) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (from < to && blank(s[from])) ++from;
    while (to > from && blank(s[to - 1])) --to;
    return s.substr(from, to - from);
  }

  // Parses the whole text first; merges only when every line is good.
  int load(const std::string &path, const std::string &text, std::string &message) {
    std::vector<Entry> found;
    std::string section;
    bool in_section = false;
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      ++number;
      std::size_t stop = end;
      if (stop > start && text[stop - 1] == '\r') --stop;
      const std::string line = trim(text, start, stop);
      start = end + 1;
      auto fail = [&](const char *what) {
        message = path + ":" + std::to_string(number) + ": " + what;
        return -1;
      };
      if (line.find('\0') != std::string::npos) return fail("NUL byte in line");
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        if (line.back() != ']') return fail("expected ']' to end the section name");
        section = trim(line, 1, line.size() - 1);
        in_section = true;
        continue;
      }
      const std::size_t equals = line.find('=');
      if (equals == std::string::npos) return fail("expected key=value or [section]");
      if (!in_section) return fail("key=value before any [section]");
      const std::string key = trim(line, 0, equals);
      if (key.empty()) return fail("empty key name");
      found.push_back({section, key, trim(line, equals + 1, line.size())});
    }
    for (const Entry &e : found) put(e.section, e.key, &e.value);
    return 0;
  }
};

std::vector<Entry> store_entries() {
  std::vector<Entry> entries;
  temprix::platform::profile_visit(
      [](void *context, const char *section, const char *key, const char *value) {
        static_cast<std::vector<Entry> *>(context)->push_back({section, key, value});
      },
      &entries);
  return entries;
}

// Generated names, values and files.
class Generator {
 public:
  Generator(unsigned seed, int key_kinds) : random_(seed), key_kinds_(key_kinds) {}

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return pick(100) < percent; }

  // A name in random ASCII case.
  std::string mixed_case(std::string name) {
    for (char &c : name)
      if (c >= 'a' && c <= 'z' && chance(30)) c = static_cast<char>(c - 'a' + 'A');
    return name;
  }
  std::string section() {
    static const char *const kSections[] = {"intl", "windows", "a", "[x]", "k=v", ""};
    return mixed_case(kSections[pick(6)]);
  }
  // Strings here are built by appending: g++ 12 at -O2 and above reports a
  // false -Wrestrict inside operator+(const char *, std::string &&).
  std::string key() {
    std::string name = "key";
    name += std::to_string(pick(key_kinds_));
    return mixed_case(name);
  }
  std::string section_line() {
    std::string line = "[";
    line += blanks();
    line += section();
    line += blanks();
    line += "]";
    return line;
  }
  std::string value() {
    static const char *const kValues[] = {"", "dd.MM.yyyy", ".", "a=b", "x y", "[v]", ";v"};
    return kValues[pick(7)];
  }
  std::string blanks() { return std::string(static_cast<std::size_t>(pick(3)), chance(50) ? ' ' : '\t'); }

  // A file of `lines` lines: mostly sections and keys, with blanks around
  // the names, comments, empty lines and CRLF ends, and, in `bad_percent`
  // of the files, one bad line somewhere.
  std::string file(int lines, int bad_percent) {
    std::string text;
    const int bad_at = chance(bad_percent) ? pick(lines) : -1;
    if (!chance(10)) text += section_line() + "\n";
    for (int i = 0; i < lines; ++i) {
      if (i == bad_at) {
        static const char *const kBad[] = {"no equals sign", "[unclosed", " = empty key",
                                           "# not a comment"};
        text += kBad[pick(4)];
        if (chance(20)) text += std::string(1, '\0');
      } else if (chance(8)) {
        text += section_line();
      } else if (chance(8)) {
        text += chance(50) ? "; comment = x" : blanks();
      } else {
        text += blanks() + key() + blanks() + "=" + blanks() + value() + blanks();
      }
      if (i + 1 < lines || chance(80)) text += chance(30) ? "\r\n" : "\n";
    }
    return text;
  }

 private:
  std::mt19937 random_;
  int key_kinds_;
};

class ProfileStore : public ::testing::Test {
 protected:
  static std::string file_name() {
    std::string name = "temprix-profile-store-";
    name += std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    name += "-";
    name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return name + ".ini";
  }
  fs::path path_ = fs::temp_directory_path() / file_name();
  void SetUp() override { temprix_profile_clear(); }
  void TearDown() override {
    temprix_profile_clear();
    fs::remove(path_);
  }

  // Runs `rounds` generated operations on both and compares after each.
  void run(unsigned seed, int key_kinds, int rounds, int lines) {
    Generator g(seed, key_kinds);
    Reference reference;
    temprix_profile_clear();
    for (int round = 0; round < rounds; ++round) {
      std::string what;
      const int op = g.pick(100);
      if (op < 30) {
        const std::string text = g.file(1 + g.pick(lines), 15);
        std::ofstream(path_, std::ios::binary) << text;
        std::string want_message;
        const int want = reference.load(path_.string(), text, want_message);
        char message[512] = "";
        ASSERT_EQ(temprix_profile_load(path_.c_str(), message, sizeof message), want)
            << "round " << round << ": " << message;
        if (want != 0) {
          ASSERT_EQ(std::string(message), want_message) << "round " << round;
        }
        what = "load";
      } else if (op < 65) {
        const std::string section = g.section(), key = g.key(), value = g.value();
        reference.put(section, key, &value);
        ASSERT_EQ(temprix_profile_set(section.c_str(), key.c_str(), value.c_str()), 0);
        what = "set " + section;
        what += " " + key;
      } else if (op < 99) {
        const std::string section = g.section(), key = g.key();
        reference.put(section, key, nullptr);
        ASSERT_EQ(temprix_profile_set(section.c_str(), key.c_str(), nullptr), 0);
        what = "remove " + section;
        what += " " + key;
      } else {
        reference.entries.clear();
        temprix_profile_clear();
        what = "clear";
      }
      ASSERT_EQ(store_entries(), reference.entries) << "round " << round << ": " << what;
      // And the reader finds what the reference holds, in another case.
      const std::string section = g.section(), key = g.key();
      const auto it = reference.find(section, key);
      char value[64];
      temprix::platform::read_profile_string(section.c_str(), key.c_str(), "(absent)", value,
                                             sizeof value);
      ASSERT_EQ(std::string(value), it == reference.entries.end() ? "(absent)" : it->value)
          << "round " << round << ": [" << section << "] " << key;
    }
  }
};

TEST_F(ProfileStore, FewKeysChangedOftenAgreeWithTheReference) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    run(seed, 12, 400, 30);
    if (HasFatalFailure()) return;
  }
}

TEST_F(ProfileStore, ManyKeysAgreeWithTheReference) {
  // 6 sections * 600 keys: thousands of keys at once, files of up to 1000
  // lines.  (The reference is quadratic: kept small for valgrind's sake.)
  run(99, 600, 200, 1000);
}

}  // namespace
