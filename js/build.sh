#!/usr/bin/env bash
# Builds the WebAssembly package in js/: the library compiled by Debian's
# emscripten (emcc 3.1.6) into dist/temprix.wasm, and dist/temprix.global.js,
# the same module as a classic script with the .wasm inside (for pages
# opened from disk, where a browser loads neither ES modules nor files).
#
#   js/build.sh            build into js/build-wasm and js/dist
#
# The .wasm is standalone (-sSTANDALONE_WASM): no emscripten JavaScript
# runtime; temprix.mjs instantiates it itself with the four imports it
# has (see load() there).  TEMPRIX_WARNINGS_AS_ERRORS from the
# environment (ON in the project's checks) is passed to the configure, also
# of a build folder configured before.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TEMPRIX_JS_BUILD:-$here/build-wasm}
# emcc's JS optimizer needs acorn, which Debian ships as node-acorn there.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
command -v emcmake >/dev/null || { echo "build.sh: emcmake not found (Debian: emscripten)" >&2; exit 1; }

mkdir -p "$build"
emcmake cmake -S "$here/.." -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DTEMPRIX_BUILD_TESTS=OFF -DTEMPRIX_BUILD_TOOLS=OFF -DTEMPRIX_BUILD_SQLITE=OFF \
  -DTEMPRIX_BUILD_BENCH=OFF -DTEMPRIX_BUILD_PYTHON=OFF \
  -DTEMPRIX_WARNINGS_AS_ERRORS="${TEMPRIX_WARNINGS_AS_ERRORS:-OFF}" -Wno-dev >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; echo "build.sh: emcmake cmake failed" >&2; exit 1; }
cmake --build "$build" -j "${TEMPRIX_JS_JOBS:-6}" --target temprix_static >/dev/null

# What temprix.mjs calls: the exports it wraps, and malloc/free for the
# buffers it hands them (the library itself allocates nothing).
exports=(
  temprix_format_init temprix_tojul_with temprix_tojul_strict_with temprix_todate_with
  temprix_lastdayofmonth_with temprix_tojul_column_with temprix_tojul_strict_column_with
  temprix_tojul_strict_column_reason_with temprix_todate_column_with
  _TOJULIAN _FROMJULIAN ISLEAPYEAR DAYSINMONTH DAYOFWEEK YEARNAME DAYNAME
  malloc free
)
list=$(printf '_%s,' "${exports[@]}")
mkdir -p "$here/dist"
emcc -O2 --no-entry -sSTANDALONE_WASM -sALLOW_MEMORY_GROWTH=1 \
  -sEXPORTED_FUNCTIONS="${list%,}" \
  "$build/src/libtemprix.a" -o "$here/dist/temprix.wasm"
node "$here/tools/global-script.mjs" "$here/temprix.mjs" "$here/dist/temprix.wasm" \
  > "$here/dist/temprix.global.js"
echo "build.sh: $(wc -c < "$here/dist/temprix.wasm") bytes of wasm in $here/dist"
