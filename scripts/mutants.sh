#!/usr/bin/env bash
# Plants the faults of scripts/mutants.list one at a time in a scratch copy
# of the working tree, rebuilds, runs the whole test suite (ctest, the Wine
# tests included when they are built) and prints the faults that no test
# caught, then a score line.  Not part of CI: it takes minutes (one
# incremental build and one suite run a fault).
#
#   scripts/mutants.sh [--list FILE] [--only REGEX] [--jobs N] [--sanitize]
#
# --sanitize builds with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), so that a fault which only reads out of bounds or overflows is
# caught too; slower.
# --only keeps the faults whose line (file, text or replacement) matches the
# extended regular expression.  A fault whose text is not found exactly once
# is reported as stale and not counted: the list must follow the code.
# A fault that stops the build (a static_assert, say) counts as caught.
# Exit status 0 when every planted fault was caught, 1 otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list="$root/scripts/mutants.list"
only=""
jobs=$(nproc)
sanitize=0
while [ $# -gt 0 ]; do
  case "$1" in
    --list) list=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --sanitize) sanitize=1; shift ;;
    -h|--help) sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "mutants.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/temprix-mutants.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The list as it is now: editing the file during a run must not shift the
# lines the loop below reads.
cp "$list" "$scratch/list"
list=$scratch/list
tree="$scratch/tree" build="$scratch/build"
mkdir -p "$tree"
# The working tree as it stands (tracked files and new ones not ignored).
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
   xargs -0 cp --parents -t "$tree" 2>/dev/null || true)

echo "== baseline build and suite in $scratch"
config=(-DTEMPRIX_BUILD_BENCH=OFF)
if [ "$sanitize" = 1 ]; then
  config+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
           -DTEMPRIX_SANITIZE=address,undefined)
  export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1
fi
cmake -S "$tree" -B "$build" "${config[@]}" >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
if ! ctest --test-dir "$build" -j "$jobs" --timeout 600 >"$scratch/baseline.log" 2>&1; then
  echo "mutants.sh: the suite fails before any fault is planted:" >&2
  tail -20 "$scratch/baseline.log" >&2
  exit 2
fi

# Applies or reverts one fault: plant FILE FIND REPLACE (escapes \n \t \\).
# Exit 3 when FIND does not occur exactly once.
plant() {
  /usr/bin/python3 - "$tree/$1" "$2" "$3" <<'PY'
import sys
path, find, replace = sys.argv[1:]
def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == '\\' and i + 1 < len(s) and s[i + 1] in 'nt\\':
            out.append({'n': '\n', 't': '\t', '\\': '\\'}[s[i + 1]]); i += 2
        else:
            out.append(s[i]); i += 1
    return ''.join(out)
find, replace = unescape(find), unescape(replace)
try:
    text = open(path, encoding='utf-8').read()
except OSError:
    sys.exit(3)
if text.count(find) != 1:
    sys.exit(3)
open(path, 'w', encoding='utf-8').write(text.replace(find, replace))
PY
}

planted=0 caught=0 by_build=0 stale=0
survivors=()
n=0
while IFS=$'\t' read -r file find replace; do
  case "$file" in ''|'#'*) continue ;; esac
  line="$file	$find	$replace"
  if [ -n "$only" ] && ! grep -Eq -- "$only" <<<"$line"; then continue; fi
  n=$((n + 1))
  label="#$n $file: ${find:0:60} -> ${replace:0:60}"
  cp "$tree/$file" "$scratch/original" 2>/dev/null || { echo "stale    $label"; stale=$((stale + 1)); continue; }
  if ! plant "$file" "$find" "$replace"; then
    echo "stale    $label"
    stale=$((stale + 1))
    continue
  fi
  planted=$((planted + 1))
  if ! cmake --build "$build" -j "$jobs" >"$scratch/build.log" 2>&1; then
    echo "caught   $label (the build stops)"
    caught=$((caught + 1)) by_build=$((by_build + 1))
  elif ctest --test-dir "$build" -j "$jobs" --timeout 600 --stop-on-failure \
        >"$scratch/test.log" 2>&1; then
    echo "SURVIVED $label"
    survivors+=("$label")
  else
    first=$(grep -m1 -E '\*\*\*Failed|\*\*\*Exception|\*\*\*Timeout|Failed  ' "$scratch/test.log" |
            sed -E 's/.*Test +#[0-9]+: ([^ ]+).*/\1/' || true)
    echo "caught   $label (${first:-a test fails})"
    caught=$((caught + 1))
  fi
  cp "$scratch/original" "$tree/$file"
done <"$list"

echo
if [ ${#survivors[@]} -gt 0 ]; then
  echo "== faults no test caught:"
  printf '  %s\n' "${survivors[@]}"
fi
echo "score: $caught of $planted planted faults caught ($by_build by the build), ${#survivors[@]} survived, $stale stale"
[ ${#survivors[@]} -eq 0 ] && [ "$stale" -eq 0 ]
