#!/usr/bin/env bash
# The JavaScript package (js/): builds the WebAssembly module with Debian's
# emscripten, installs the pinned dev-dependencies (npm ci), runs the
# package's tests with Node's own runner (the shared case tables, the locale
# walk, the packed tarball, the demo in headless chromium), then the peers
# benchmark on a small size, whose correctness rows are judged and whose
# figures are not.  Outside CI a machine without the tools skips the stage,
# and one that cannot reach the npm registry runs only the tests that need
# no dev-dependency; under CI=true both fail.
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "${CI:-}" = true ]; then
    echo "js: missing ${missing[*]} (Debian: emscripten node-acorn nodejs npm chromium)" >&2
    exit 1
  fi
  echo "js: skipped (needs Debian's emscripten node-acorn nodejs npm chromium)"
  exit 0
fi

echo "-- build the WebAssembly module"
TEMPRIX_JS_BUILD=$PWD/build/check-js-wasm TEMPRIX_JS_JOBS=$(nproc) js/build.sh
echo "-- npm ci"
if ! (cd js && npm ci --no-audit --no-fund --loglevel=error); then
  # The dev-dependencies (the peers, playwright-core, typescript) come from
  # the npm registry.  Under CI they must install; elsewhere a machine that
  # cannot reach the registry still runs every test that needs none of them.
  if [ "${CI:-}" = true ]; then
    echo "js: npm ci failed" >&2
    exit 1
  fi
  echo "js: npm ci failed (is the npm registry reachable?): the demo, type and peer checks skipped"
  (cd js && node --test \
    $(ls test/*.test.mjs | grep -v -e demo.test -e types.test))
  exit 0
fi
echo "-- node --test"
(cd js && node --test test/*.test.mjs)
echo "-- peers benchmark, small size"
node js/bench/peers.mjs --size 20000 >/dev/null
