#!/usr/bin/env bash
# Every libFuzzer target for 60 seconds (the column target for 30), side
# by side, under ASan and UBSan; a crash or failed property fails the stage
# and prints the input.
set -euo pipefail
cd "$(dirname "$0")/../.."
COLUMNS_FUZZ_SECONDS=30 exec scripts/fuzz.sh 60
