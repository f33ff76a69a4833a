// _TOJULIAN and _FROMJULIAN over arrays for processors with AVX2: the
// loops of part_arrays.h, which this file's build options let the compiler
// make AVX2 vector code.  Run only where the processor has AVX2 (the column
// dispatch chooses).  No shared state.
#include "calendar/kernels/part_arrays.h"

namespace temprix::calendar_kernels {
namespace {
struct Avx2 {};  // this file's own instantiations
}  // namespace

constinit const PartArrayKernels kAvx2PartArrays = {&day_numbers_from_parts<Avx2>,
                                                    &parts_from_day_numbers<Avx2>};

}  // namespace temprix::calendar_kernels
