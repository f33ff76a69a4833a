// Placeholder until the column functions exist: no vectorised functions.
#include "binding.h"
namespace temprix_py {
PyMethodDef vector_methods[] = {{nullptr, nullptr, 0, nullptr}};
}
