#!/usr/bin/env bash
# The Python module: builds it in the build tree (TEMPRIX_BUILD_PYTHON) with
# g++ and with clang and runs its pytest suite through ctest; then the
# documented install (pip into a venv that sees Debian's packages, no index)
# and the shared tables against the installed module; then the benchmark on
# a small size, so that it keeps running (its figures are not judged here).
# Outside CI a machine without the Python packages skips the stage; under
# CI=true it fails.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
python=/usr/bin/python3

if ! "$python" -c "import numpy, pytest, pandas, dask.dataframe, distributed, sysconfig, os; \
assert os.path.exists(os.path.join(sysconfig.get_paths()['include'], 'Python.h'))" 2>/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "python: /usr/bin/python3 lacks numpy, pytest, pandas, dask, distributed or its headers" >&2
    exit 1
  fi
  echo "python: skipped (needs Debian's python3-dev python3-numpy python3-pytest python3-pandas python3-dask python3-distributed)"
  exit 0
fi

for compiler in gcc clang; do
  if [ "$compiler" = gcc ]; then cc=gcc cxx=g++; else cc=clang cxx=clang++; fi
  build=build/check-python-$compiler
  echo "-- build and test with $cxx"
  cmake -S . -B "$build" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
        -DTEMPRIX_BUILD_PYTHON=ON -DTEMPRIX_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)" --target temprix_python temprix_cases_json temprix >/dev/null
  ctest --test-dir "$build" -L python --output-on-failure
done

echo "-- pip install --no-build-isolation into a venv"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$python" -m venv --system-site-packages "$tmp/venv"
PIP_DISABLE_PIP_VERSION_CHECK=1 "$tmp/venv/bin/pip" install -q --no-index --no-build-isolation ./python
# From elsewhere, so that the source folder cannot stand in for the install.
(cd "$tmp" && "$tmp/venv/bin/python" -c "import temprix, sys; \
assert temprix.__file__.startswith(sys.prefix), temprix.__file__; \
assert temprix.tojul('12/25/93') == 150186")
(cd "$tmp" && "$tmp/venv/bin/python" -m pytest -q -p no:cacheprovider \
   "$root/python/tests/test_tables.py" "$root/python/tests/test_scalar.py")
# The Python blocks of the docs, run against the installed module.
TEMPRIX_DOC_PYTHON=$tmp/venv/bin/python TEMPRIX_DOC_ONLY=python \
  "$python" tests/docs/doc_examples_test.py "$root"
# The module needs no libtemprix.so.
so=$(find "$tmp/venv" -name '_native*.so')
if grep -q libtemprix <<<"$(ldd "$so")"; then echo "python: $so links libtemprix.so" >&2; exit 1; fi
# ... and exports its init function only, from pip's build and from CMake's.
for lib in "$so" build/check-python-gcc/python/temprix/_native*.so; do
  exported=$(nm -D --defined-only "$lib" | awk '{print $3}')
  if [ "$exported" != PyInit__native ]; then
    echo "python: $lib exports more than PyInit__native:" $exported >&2
    exit 1
  fi
done

echo "-- benchmark, small size"
PYTHONPATH=$root/build/check-python-gcc/python "$python" python/bench.py --size 20000 --repeat 1
