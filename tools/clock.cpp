// The current year for --year-window auto: the system clock in the local
// time zone.  The tool's one read of the clock; touches no library state.
#include <time.h>

#include <cerrno>
#include <cstring>

#include "cli.h"

namespace temprix_cli {

int current_year() {
  const time_t now = time(nullptr);
  struct tm local;
  if (now == static_cast<time_t>(-1) || localtime_r(&now, &local) == nullptr)
    throw Failure{std::string("--year-window auto: cannot read the clock: ") +
                  std::strerror(errno)};
  return local.tm_year + 1900;
}

}  // namespace temprix_cli
