// _TOJULIAN and _FROMJULIAN over arrays for processors with AVX-512 F and
// BW: the loops of part_arrays.h, which this file's build options let the
// compiler make AVX-512 vector code.  Run only where the processor has
// both (the column dispatch chooses).  No shared state.
#include "calendar/kernels/part_arrays.h"

namespace temprix::calendar_kernels {
namespace {
struct Avx512 {};  // this file's own instantiations
}  // namespace

constinit const PartArrayKernels kAvx512PartArrays = {&day_numbers_from_parts<Avx512>,
                                                      &parts_from_day_numbers<Avx512>};

}  // namespace temprix::calendar_kernels
