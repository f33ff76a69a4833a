// The Linux host API for the profile: setting and removing keys, and
// loading INI files, good and bad.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "datetext/datetext.h"
#include "platform/platform.h"
#include "support/profile_fixture.h"

namespace {

namespace fs = std::filesystem;

// Writes all of `text`; false once the reader has gone (or on any error).
bool write_all(int fd, const std::string &text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

class Profile : public temprix_test::LibraryState {
 protected:
  fs::path dir_ = fs::temp_directory_path() /
                  ("temprix-profile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    LibraryState::SetUp();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    LibraryState::TearDown();
  }
  std::string write(const std::string &name, const std::string &text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string format() {
    INITDATE();
    return temprix::format_state_snapshot().output_format;
  }
};

TEST_F(Profile, SetRejectsNullNames) {
  EXPECT_EQ(temprix_profile_set(nullptr, "sDate", "."), -1);
  EXPECT_EQ(temprix_profile_set("intl", nullptr, "."), -1);
  EXPECT_EQ(temprix_profile_set("intl", "sDate", nullptr), 0);  // absent: still fine
  EXPECT_EQ(temprix_profile_set("intl", "sDate", "."), 0);
}

TEST_F(Profile, OtherSectionsAreNotRead) {
  temprix_profile_set("windows", "sShortDate", "dd.MM.yyyy");
  EXPECT_EQ(format(), "%02d/%02d/%02d");
}

// Names match without regard to ASCII case and otherwise exactly: for every
// pair of ASCII characters, a one-character key set under one reads back
// under the other only when they are the same character or the same letter
// in the other case ('@' and '`', '[' and '{' differ by the case bit too,
// but are not letters).
TEST_F(Profile, NamesFoldTheCaseOfEveryAsciiLetterAndNothingElse) {
  auto same_letter = [](int a, int b) {
    auto lower = [](int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return lower(a) == lower(b);
  };
  long mismatches = 0;
  std::string first;
  for (int a = 1; a < 128; ++a) {
    const char key[2] = {static_cast<char>(a), '\0'};
    temprix_profile_clear();
    ASSERT_EQ(temprix_profile_set("intl", key, "found"), 0);
    for (int b = 1; b < 128; ++b) {
      const char probe[2] = {static_cast<char>(b), '\0'};
      // The section name folds the same way: probe it in the other case.
      const char *section = (a + b) % 2 == 0 ? "intl" : "INTL";
      char value[8];
      temprix::platform::read_profile_string(section, probe, "absent", value, sizeof value);
      const bool found = std::strcmp(value, "found") == 0;
      if (found != same_letter(a, b) && mismatches++ == 0)
        first = "key " + std::to_string(a) + " probed as " + std::to_string(b);
    }
  }
  EXPECT_EQ(mismatches, 0) << first;

  // A name matches only whole: neither a longer nor a shorter one answers.
  temprix_profile_clear();
  ASSERT_EQ(temprix_profile_set("intl", "sShortDate2", "long"), 0);
  ASSERT_EQ(temprix_profile_set("intl", "sShort", "short"), 0);
  char value[8];
  temprix::platform::read_profile_string("intl", "sShortDate", "absent", value, sizeof value);
  EXPECT_STREQ(value, "absent");
  temprix::platform::read_profile_string("intlx", "sShort", "absent", value, sizeof value);
  EXPECT_STREQ(value, "absent");
}

TEST_F(Profile, ClearRemovesEveryKey) {
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_clear();
  EXPECT_EQ(format(), "%02d/%02d/%02d");
}

TEST_F(Profile, LoadsAnIniFile) {
  const std::string path = write("win.ini",
                                 "; settings\r\n"
                                 "[windows]\r\n"
                                 "sShortDate = yy-MM-dd\r\n"
                                 "\r\n"
                                 "  [ Intl ]  \r\n"
                                 "\tsShortDate = dd.MM.yyyy \r\n"
                                 "sDate=.\r\n");
  char error[128] = "untouched";
  ASSERT_EQ(temprix_profile_load(path.c_str(), error, sizeof error), 0) << error;
  EXPECT_EQ(format(), "%02d.%02d.%4d");
  EXPECT_EQ(TOJUL("25.12.1993"), 150186);
}

TEST_F(Profile, AByteOrderMarkStartsNoLine) {
  // As Windows editors save UTF-8; a mark anywhere else is text, and a
  // line of it alone is no INI line.
  const std::string path = write("win.ini", "\xEF\xBB\xBF[intl]\r\nsShortDate=dd.MM.yyyy\r\nsDate=.\r\n");
  char error[128] = "untouched";
  ASSERT_EQ(temprix_profile_load(path.c_str(), error, sizeof error), 0) << error;
  EXPECT_EQ(format(), "%02d.%02d.%4d");
  const std::string second = write("win.ini", "[intl]\n\xEF\xBB\xBF\n");
  EXPECT_NE(temprix_profile_load(second.c_str(), error, sizeof error), 0);
  EXPECT_STREQ(error, (second + ":2: expected key=value or [section]").c_str());
}

TEST_F(Profile, LoadingMergesWithKeysAlreadySet) {
  temprix_profile_set("intl", "sDate", ".");
  const std::string path = write("win.ini", "[intl]\nsShortDate=dd.MM.yy\n");
  ASSERT_EQ(temprix_profile_load(path.c_str(), nullptr, 0), 0);
  EXPECT_EQ(format(), "%02d.%02d.%02d");
}

TEST_F(Profile, AValueMayBeEmpty) {
  // Blanks alone are trimmed away whole: the value is empty, not " ".
  for (const char *text : {"[intl]\nsDate=\n", "[intl]\nsDate= \n", "[intl]\nsDate = \t \n"}) {
    const std::string path = write("win.ini", text);
    ASSERT_EQ(temprix_profile_load(path.c_str(), nullptr, 0), 0) << text;
    EXPECT_EQ(format(), "%4d") << text;
  }
}

struct BadFile {
  const char *what;
  std::string text;
  const char *message;  // after "<path>:"
};

TEST_F(Profile, MalformedFilesAreRejectedWholeWithTheLine) {
  const BadFile cases[] = {
      {"a line that is neither", "[intl]\nsDate=.\n; fine\nsShortDate dd.MM.yy\n",
       "4: expected key=value or [section]"},
      {"a key before any section", "sDate=.\n[intl]\n", "1: key=value before any [section]"},
      {"an unclosed section", "[intl\nsDate=.\n", "1: expected ']' to end the section name"},
      {"an empty key", "[intl]\n = .\n", "2: empty key name"},
      {"'#' does not start a comment", "[intl]\n# sDate is '.'\nsDate=.\n",
       "2: expected key=value or [section]"},
      {"a NUL byte", std::string("[intl]\nsDate=\0.\n", 16), "2: NUL byte in line"},
  };
  for (const auto &c : cases) {
    temprix_profile_clear();
    temprix_profile_set("intl", "sShortDate", "yyyy/MM/dd");
    const std::string path = write("bad.ini", c.text);
    char error[256] = "";
    EXPECT_EQ(temprix_profile_load(path.c_str(), error, sizeof error), -1) << c.what;
    EXPECT_EQ(std::string(error), path + ":" + c.message) << c.what;
    // The profile is exactly as before: the good lines were not merged.
    EXPECT_EQ(format(), "%4d/%02d/%02d") << c.what;
  }
}

TEST_F(Profile, AnUnreadableFileGivesTheSystemsReason) {
  const std::string missing = (dir_ / "absent.ini").string();
  char error[256] = "";
  EXPECT_EQ(temprix_profile_load(missing.c_str(), error, sizeof error), -1);
  EXPECT_EQ(std::string(error), missing + ": No such file or directory");
  EXPECT_EQ(temprix_profile_load(dir_.c_str(), error, sizeof error), -1);
  EXPECT_EQ(std::string(error), dir_.string() + ": Is a directory");
}

// A file is read up to TEMPRIX_PROFILE_FILE_MAX bytes and no further, so
// that no path can make the load take memory without end: a file of the
// limit loads, one byte more is refused with the profile unchanged, and so
// is whatever never ends.
TEST_F(Profile, AFileIsReadUpToTheLimitAndRefusedPastIt) {
  // A good file of exactly `size` bytes: one key, then comment lines.
  auto good_file = [&](const char *name, std::size_t size) {
    std::string text = "[intl]\nsShortDate=dd.MM.yyyy\nsDate=.\n";
    const std::string comment = std::string(1, ';') + std::string(62, 'c') + "\n";
    while (text.size() + comment.size() <= size) text += comment;
    text += std::string(size - text.size() - 1, ';') + "\n";
    EXPECT_EQ(text.size(), size);
    return write(name, text);
  };
  const std::string at_limit = good_file("at-limit.ini", TEMPRIX_PROFILE_FILE_MAX);
  const std::string past_limit = good_file("past-limit.ini", TEMPRIX_PROFILE_FILE_MAX + 1);
  // A sparse file past the limit and past 32 bits: refused by its size, unread.
  const std::string sparse = (dir_ / "sparse.ini").string();
  fs::resize_file(write("sparse.ini", ""), (std::uintmax_t{1} << 32) + 1);

  const std::string refused = ": larger than 16 MiB, the most a profile file may hold";
  char error[256] = "";
  ASSERT_EQ(temprix_profile_load(at_limit.c_str(), error, sizeof error), 0) << error;
  EXPECT_EQ(format(), "%02d.%02d.%4d");
  for (const std::string &path : {past_limit, sparse, std::string("/dev/zero")}) {
    temprix_profile_clear();
    temprix_profile_set("intl", "sShortDate", "yyyy/MM/dd");
    EXPECT_EQ(temprix_profile_load(path.c_str(), error, sizeof error), -1) << path;
    EXPECT_EQ(std::string(error), path + refused);
    EXPECT_EQ(format(), "%4d/%02d/%02d") << path;
  }

  // A FIFO that a writer keeps filling with good lines.  The writer ends
  // when the reader closes its end (EPIPE; SIGPIPE is ignored meanwhile).
  const std::string fifo = (dir_ / "fifo.ini").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    std::string lines = "[intl]\n";
    lines += std::string(4096, ';') + "\n";
    while (write_all(fd, lines)) {
    }
    close(fd);
  });
  EXPECT_EQ(temprix_profile_load(fifo.c_str(), error, sizeof error), -1);
  writer.join();
  std::signal(SIGPIPE, old_handler);
  EXPECT_EQ(std::string(error), fifo + refused);
  EXPECT_EQ(format(), "%4d/%02d/%02d");
}

TEST_F(Profile, TheMessageIsCutToTheBuffer) {
  const std::string path = write("bad.ini", "junk\n");
  char error[8];
  std::memset(error, '#', sizeof error);
  EXPECT_EQ(temprix_profile_load(path.c_str(), error, 5), -1);
  EXPECT_EQ(std::string(error), path.substr(0, 4));
  EXPECT_EQ(error[5], '#');
}

}  // namespace
