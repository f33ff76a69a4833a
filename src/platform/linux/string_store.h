// Writing the Linux string tables; shared by the files of
// src/platform/linux/.  Nothing here throws or needs the C++ run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace temprix::platform {

// Sets strings ids[i] of `instance` to copies of texts[i] (none NULL), all
// as one change.  False, with nothing changed, when memory runs out.
bool string_put_all(const void *instance, const std::int16_t *ids, const char *const *texts,
                    std::size_t count) noexcept;

// Removes one string (nothing for an absent one), or every string of an
// instance.
void string_remove(const void *instance, std::int16_t id) noexcept;
void string_remove_instance(const void *instance) noexcept;
void string_remove_all() noexcept;

}  // namespace temprix::platform
