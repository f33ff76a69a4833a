// _TOJULIAN and _FROMJULIAN over arrays for processors with SSE4.1: the
// loops of part_arrays.h, which this file's build options let the compiler
// make SSE4.1 vector code.  Run only where the processor has SSE4.1 (the column
// dispatch chooses).  No shared state.
#include "calendar/kernels/part_arrays.h"

namespace temprix::calendar_kernels {
namespace {
struct Sse41 {};  // this file's own instantiations
}  // namespace

constinit const PartArrayKernels kSse41PartArrays = {&day_numbers_from_parts<Sse41>,
                                                     &parts_from_day_numbers<Sse41>};

}  // namespace temprix::calendar_kernels
