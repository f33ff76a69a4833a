#!/usr/bin/env bash
# The whole test suite under valgrind's memcheck (about half a minute).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/memcheck.sh
