// Writing the Linux string tables; shared by the files of
// src/platform/linux/.
#pragma once

#include <cstdint>

namespace temprix::platform {

void string_put(const void *instance, std::int16_t id, const char *text);
void string_remove_instance(const void *instance);

}  // namespace temprix::platform
