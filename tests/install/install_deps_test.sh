#!/usr/bin/env bash
# Tests scripts/install-deps.sh against stand-ins for dpkg, dpkg-query,
# apt-cache, apt-get and id that keep a package database in files and log
# every call that would change the machine, so that what the installer does
# (nothing, apt-get update, dpkg --add-architecture, apt-get install) and in
# which order can be compared with what each case expects.
set -euo pipefail
installer=$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
cases=0

# The stand-ins.  State: $STATE/installed (NAME:ARCH a line), foreign
# (architectures added), native and i386 (the names apt has for each).
mkdir -p "$tmp/bin"
cat >"$tmp/bin/dpkg" <<'STUB'
#!/bin/bash
case $1 in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$STATE/foreign" ;;
  --add-architecture) echo "dpkg --add-architecture $2" >>"$STATE/log"; echo "$2" >>"$STATE/foreign" ;;
  *) exit 1 ;;
esac
STUB
cat >"$tmp/bin/dpkg-query" <<'STUB'
#!/bin/bash
# dpkg-query -W -f=FORMAT NAME[:ARCH]: a plain name matches any architecture.
# Without a name: every installed package's status and what it provides
# (the "provides" file: NAME PROVIDED... a line).
pkg=${!#}
if [[ $pkg == -f=* ]]; then
  while read -r name provided; do
    echo "install ok installed|$(sed 's/ /, /g' <<<"$provided")"
  done <"$STATE/provides"
  exit 0
fi
if [[ $pkg == *:* ]]; then pattern="^$pkg\$"; else pattern="^$pkg:"; fi
grep -q "$pattern" "$STATE/installed" || { echo "no packages found matching $pkg" >&2; exit 1; }
echo "install ok installed"
STUB
cat >"$tmp/bin/apt-cache" <<'STUB'
#!/bin/bash
# apt-cache policy NAME[:ARCH]: i386 names are known once i386 is added and
# the lists are updated (the "updated" file names the architectures then).
pkg=$2 name=${2%%:*} arch=
[[ $pkg == *:* ]] && arch=${pkg#*:}
known() { grep -qxF "$2" "$STATE/$1" && grep -qxF "$1" "$STATE/updated"; }
# A version table follows, long as apt's can be: a reader that stops at the
# Candidate line makes this writer die of SIGPIPE, as apt-cache would.
table() { echo "  Version table:"; for i in $(seq 1 20000); do echo "     1.$i 500"; done; }
if { [ -z "$arch" ] || [ "$arch" = amd64 ]; } && known native "$name"; then
  echo "$name:"; echo "  Candidate: 1.0"; table
elif { [ -z "$arch" ] || [ "$arch" = i386 ]; } && known i386 "$name"; then
  echo "$name:i386:"; echo "  Candidate: 1.0"; table
fi
STUB
cat >"$tmp/bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" | sed 's/ -[a-z-]*//g' >>"$STATE/log"
if [ "$1" = update ]; then echo native >"$STATE/updated"; cat "$STATE/foreign" >>"$STATE/updated"; fi
STUB
printf '#!/bin/sh\necho 0\n' >"$tmp/bin/id"
chmod +x "$tmp/bin"/*

# check NAME MODE INSTALLED FOREIGN I386-ONLY EXPECTED-LOG LISTS...
#   PROVIDES (environment, optional): "NAME PROVIDED..." lines of installed
#   packages.
#   INSTALLED: NAME:ARCH words; FOREIGN: the architectures dpkg already has;
#   I386-ONLY: names apt has for i386 alone; every other name is native.
#   EXPECTED-LOG: the calls, ";"-separated ("" for none); LISTS: FILE=TEXT.
check() {
  local name=$1 mode=$2 have=$3 foreign=$4 i386_only=$5 expected=$6
  shift 6
  # One folder a case: a name drawn at random could repeat, and the case
  # would then find the last one's package lists.
  cases=$((cases + 1))
  export STATE=$tmp/state-$cases
  mkdir -p "$STATE/lists"
  tr ' ' '\n' <<<"$have" | sed '/^$/d' >"$STATE/installed"
  tr ' ' '\n' <<<"$foreign" | sed '/^$/d' >"$STATE/foreign"
  tr ' ' '\n' <<<"$i386_only" | sed '/^$/d' >"$STATE/i386"
  printf '%s\n' "${PROVIDES:-}" | sed '/^$/d' >"$STATE/provides"
  printf '%s\n' hello cmake make g++ clang libgtest-dev >"$STATE/native"
  : >"$STATE/log"
  : >"$STATE/updated"
  local list
  for list in "$@"; do printf '%s\n' "${list#*=}" >"$STATE/lists/${list%%=*}"; done
  if ! PATH=$tmp/bin:/usr/bin:/bin TEMPRIX_PACKAGE_LISTS=$STATE/lists \
       bash "$installer" "$mode" >"$STATE/out" 2>&1; then
    echo "FAIL $name: the installer failed:"; sed 's/^/    /' "$STATE/out"
    failures=$((failures + 1)); return
  fi
  local got
  got=$(paste -sd ';' "$STATE/log" | sed 's/;/; /g')
  if [ "$got" != "$expected" ]; then
    echo "FAIL $name"; echo "    expected: $expected"; echo "    got:      $got"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

lists=("build.txt=cmake | cmake
make | make
g++ | c++ g++ clang++   # a compiler" "base.txt=# comment only
g++
libgtest-dev")

check "nothing missing: no apt-get at all" test \
  "cmake:amd64 make:amd64 g++:amd64 libgtest-dev:amd64" "" "" "" "${lists[@]}"
check "a missing package is installed after an update" test \
  "cmake:amd64 make:amd64 g++:amd64" "" "" \
  "apt-get update; apt-get install libgtest-dev" "${lists[@]}"
check "build needs only build.txt" build \
  "cmake:amd64 make:amd64 g++:amd64" "" "" "" "${lists[@]}"
check "build: a package whose command is found is not installed" build \
  "" "" "" "apt-get update; apt-get install cmake make" \
  "build.txt=cmake | no-such-command-here
make | no-such-command-either
g++ | sh"
check "test installs the Debian package even when a command is found" test \
  "" "" "" "apt-get update; apt-get install g++" "build.txt=g++ | sh"
check "a package repeated across lists is installed once" test \
  "cmake:amd64 make:amd64" "" "" \
  "apt-get update; apt-get install g++ libgtest-dev" "${lists[@]}"
check "NAME:i386 adds the architecture before the update" test \
  "" "" "" "dpkg --add-architecture i386; apt-get update; apt-get install hello wine32:i386" \
  "windows.txt=hello
wine32:i386"
check "NAME:i386 with i386 already added: no second add" test \
  "" "i386" "" "apt-get update; apt-get install wine32:i386" "windows.txt=wine32:i386"
check "an i386-only package is found in i386 and installed as such" test \
  "hello:amd64" "" "wine32" \
  "apt-get update; dpkg --add-architecture i386; apt-get update; apt-get install wine32:i386" \
  "windows.txt=hello
wine32"
check "an i386-only package with i386 already added" test \
  "" "i386" "wine32" "apt-get update; apt-get install wine32" "windows.txt=wine32"
check "an installed i386 package is not missing" test \
  "wine32:i386" "i386" "wine32" "" "windows.txt=wine32"
PROVIDES="nodejs nodejs-doc npm" check "a package an installed one provides is not missing" test \
  "nodejs:amd64" "" "" "" "js.txt=nodejs
npm"
PROVIDES="nodejs npm" check "a NAME:ARCH is never taken as provided" test \
  "nodejs:amd64" "i386" "" "apt-get update; apt-get install npm:i386" "js.txt=npm:i386"

[ "$failures" = 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
