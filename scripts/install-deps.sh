#!/usr/bin/env bash
# Installs the Debian packages the project needs that are missing, from the
# one list kept in .ci/packages.d/*.txt (used by the README's quick start
# and by .ci/run alike).  Installs nothing when nothing is missing.
#
#   scripts/install-deps.sh build   what building the library and the tool
#                                   needs (.ci/packages.d/build.txt)
#   scripts/install-deps.sh test    what every test needs (all the lists)
#
# List format: one package a line, '#' starts a comment.  A line may add
# "| COMMAND..." after the package: for "build", the package then counts as
# present when any of those commands is found (cmake or a compiler of one's
# own, outside Debian's packages, is not replaced); "test" installs the
# Debian packages themselves.  A package written NAME:ARCH is installed for
# that architecture; a package that the native architecture lacks (wine32,
# which exists only for i386) is looked for in i386 on amd64.  Either way
# the architecture is added to dpkg (dpkg --add-architecture) before the
# package lists are updated.
#
# Runs apt-get as root, or through sudo for another user.
# TEMPRIX_PACKAGE_LISTS names another folder of lists (for the tests).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
lists=${TEMPRIX_PACKAGE_LISTS:-$here/.ci/packages.d}
say() { echo "install-deps: $*"; }
# grep -q at the end of a pipe stops reading at the first match, and the
# writer then dies of SIGPIPE, which pipefail counts as a failure: read all.
has() { grep "$@" >/dev/null; }

mode=${1:-}
case $mode in
  build) files=("$lists/build.txt") purpose="the build" ;;
  test) files=("$lists"/*.txt) purpose="the tests" ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac
for f in "${files[@]}"; do [ -f "$f" ] || { say "no package list $f" >&2; exit 2; }; done

# installed PKG: the package (NAME or NAME:ARCH) is installed, or a plain
# NAME is provided by an installed package (NodeSource's nodejs provides
# npm and conflicts with Debian's, which apt would then refuse to install).
installed() {
  dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | has '^install ok installed$' && return 0
  [[ $1 != *:* ]] || return 1
  dpkg-query -W -f='${Status}|${Provides}\n' 2>/dev/null | awk -F'|' -v want="$1" '
    $1 == "install ok installed" {
      n = split($2, provided, /, */)
      for (i = 1; i <= n; ++i) { sub(/ .*/, "", provided[i]); if (provided[i] == want) found = 1 }
    }
    END { exit !found }'
}

# The missing packages, in list order without repeats.
missing=()
declare -A seen=()
while IFS= read -r line; do
  line=${line%%#*}
  pkg=$(awk '{ print $1 }' <<<"$line")
  [ -n "$pkg" ] || continue
  [ -z "${seen[$pkg]:-}" ] || continue
  seen[$pkg]=1
  if [ "$mode" = build ] && [[ $line == *"|"* ]]; then
    found=0
    for cmd in ${line#*|}; do
      if command -v "$cmd" >/dev/null 2>&1; then found=1; break; fi
    done
    [ "$found" = 1 ] && continue
  fi
  installed "$pkg" || missing+=("$pkg")
done < <(cat "${files[@]}")

if [ ${#missing[@]} -eq 0 ]; then
  say "nothing missing for $purpose"
  exit 0
fi

sudo=()
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null 2>&1 || { say "missing: ${missing[*]}; run this as root" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
native=$(dpkg --print-architecture)

# add_architecture ARCH: lets dpkg install packages of ARCH (once).
add_architecture() {
  [ "$1" = "$native" ] && return 0
  dpkg --print-foreign-architectures | has -xF "$1" && return 0
  say "adding the $1 architecture to dpkg"
  "${sudo[@]}" dpkg --add-architecture "$1"
  added_architecture=1
}

# has_candidate PKG: apt can install PKG (NAME or NAME:ARCH).
has_candidate() {
  apt-cache policy "$1" 2>/dev/null | has 'Candidate: [^(]'
}

added_architecture=0
for pkg in "${missing[@]}"; do
  [[ $pkg == *:* ]] && add_architecture "${pkg#*:}"
done
say "installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq

# A package without a candidate for the native architecture: on amd64, look
# for it in i386 (Debian's wine32 is built for i386 only) and install it
# under its i386 name.
if [ "$native" = amd64 ]; then
  added_architecture=0
  foreign=()
  for i in "${!missing[@]}"; do
    pkg=${missing[$i]}
    if [[ $pkg != *:* ]] && ! has_candidate "$pkg"; then
      add_architecture i386
      foreign+=("$i")
    fi
  done
  [ "$added_architecture" = 1 ] && "${sudo[@]}" apt-get update -qq
  for i in "${foreign[@]}"; do
    has_candidate "${missing[$i]}:i386" && missing[$i]=${missing[$i]}:i386
  done
fi

"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
say "installed: ${missing[*]}"
