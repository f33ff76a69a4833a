// The number of CPUs this process may run on, the default of check --jobs:
// the affinity mask, which taskset, cgroup cpusets and containers narrow,
// rather than the CPUs the machine has.  No shared state.
#include <sched.h>
#include <unistd.h>

#include "cli.h"

namespace temprix_cli {

unsigned available_cpus() {
  long count = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    count = CPU_COUNT(&set);
  } else {
    count = sysconf(_SC_NPROCESSORS_ONLN);  // a mask wider than cpu_set_t
  }
  if (count < 1) return 1;
  return count > static_cast<long>(kMaxJobs) ? kMaxJobs : static_cast<unsigned>(count);
}

}  // namespace temprix_cli
