// A second instance of the library under test (library_copy.h).
#include "library_copy.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace temprix_bench {
namespace {

// The file the linked instance was loaded from.
std::string linked_file() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void *>(&temprix_tojul_fixed), &info) == 0 ||
      info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

template <typename F>
bool find(void *handle, const char *name, F *out, std::string *error) {
  void *symbol = dlsym(handle, name);
  if (symbol == nullptr) {
    *error = std::string("no ") + name + " in the copy";
    return false;
  }
  *out = reinterpret_cast<F>(symbol);
  return true;
}

// Sets TEMPRIX_SIMD for the lifetime of the object and puts back what was
// there before.
class SimdRequest {
 public:
  explicit SimdRequest(const std::string &level) {
    if (level.empty()) return;
    if (const char *old = std::getenv("TEMPRIX_SIMD")) old_ = old;
    had_ = std::getenv("TEMPRIX_SIMD") != nullptr;
    setenv("TEMPRIX_SIMD", level.c_str(), 1);
    set_ = true;
  }
  ~SimdRequest() {
    if (!set_) return;
    if (had_)
      setenv("TEMPRIX_SIMD", old_.c_str(), 1);
    else
      unsetenv("TEMPRIX_SIMD");
  }
  SimdRequest(const SimdRequest &) = delete;
  SimdRequest &operator=(const SimdRequest &) = delete;

 private:
  std::string old_;
  bool had_ = false, set_ = false;
};

}  // namespace

ColumnExports linked_exports() {
  return {&temprix_tojul_fixed, &temprix_tojul_column, &temprix_todate_column};
}

std::optional<ColumnExports> load_copy(const std::string &path, const std::string &simd_level,
                                       std::string *error) {
  const std::string source = path.empty() ? linked_file() : path;
  if (source.empty()) {
    *error = "the linked library's file is not known";
    return std::nullopt;
  }
  // A private copy: the loader would hand back the instance already
  // loaded for the same file, with its level already chosen.
  std::ifstream in(source, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (!in.is_open() || in.bad() || bytes.empty()) {
    *error = "cannot read " + source;
    return std::nullopt;
  }
  const char *tmp = std::getenv("TMPDIR");
  std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                     "/temprix-bench-copy-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) {
    *error = "cannot make a file for the copy in " + name;
    return std::nullopt;
  }
  const bool written =
      write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(fd);
  void *handle = written ? dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
  unlink(name.c_str());  // the mapping stays; nothing is left behind
  if (handle == nullptr) {
    const char *why = dlerror();
    *error = "cannot load the copy of " + source + (why != nullptr ? std::string(": ") + why : "");
    return std::nullopt;
  }
  ColumnExports e{};
  if (!find(handle, "temprix_tojul_fixed", &e.tojul_fixed, error) ||
      !find(handle, "temprix_tojul_column", &e.tojul_column, error) ||
      !find(handle, "temprix_todate_column", &e.todate_column, error))
    return std::nullopt;
  {
    // The instance chooses its level on its first column call.
    const SimdRequest request(simd_level);
    std::int32_t out = 0;
    e.tojul_fixed("12/25/93", 8, 1, &out);
  }
  return e;  // the copy stays loaded until the process ends
}

}  // namespace temprix_bench
