// The extension module temprix._native: gathers the method tables of the
// scalar, settings, vectorised and datetime64 files and imports numpy's C API.
#include "binding.h"

#include <temprix.h>

#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

constexpr std::size_t table_length(const PyMethodDef *table) {
  std::size_t n = 0;
  while (table[n].ml_name != nullptr) ++n;
  return n;
}

// The tables joined, ended by a zeroed entry; filled once at import.
PyMethodDef all_methods[64];

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "temprix._native",
                          PyDoc_STR("Calendar routines of the temprix library."), -1,
                          all_methods, nullptr, nullptr, nullptr, nullptr};

}  // namespace
}  // namespace temprix_py

PyMODINIT_FUNC PyInit__native(void) {
  using namespace temprix_py;
  std::size_t n = 0;
  for (const PyMethodDef *table : {scalar_methods, settings_methods, vector_methods, datetime64_methods}) {
    const std::size_t length = table_length(table);
    if (n + length + 1 > sizeof all_methods / sizeof all_methods[0]) {
      PyErr_SetString(PyExc_SystemError, "temprix._native: method table too small");
      return nullptr;
    }
    for (std::size_t i = 0; i < length; ++i) all_methods[n++] = table[i];
  }
  all_methods[n] = PyMethodDef{nullptr, nullptr, 0, nullptr};

  import_array();  // returns nullptr with the error set if numpy fails to load
  PyObject *module = PyModule_Create(&module_def);
  if (module == nullptr) return nullptr;
  if (PyModule_AddIntConstant(module, "LAST_DAY", TEMPRIX_LAST_DAY) != 0 ||
      PyModule_AddIntConstant(module, "DATE_TEXT_MAX", TEMPRIX_DATE_TEXT_MAX) != 0) {
    Py_DECREF(module);
    return nullptr;
  }
  return module;
}
