#!/usr/bin/env bash
# DuckDB beside the column readers (bench/duckdb/peer.mjs): installs the
# pinned @duckdb/node-api (bench/duckdb/package-lock.json) with Debian's
# nodejs and npm into FOLDER, then prints its lines.  Optional: when node or
# npm is missing or the npm registry cannot be reached, it says so on one
# line and exits 0, and the page leaves DuckDB out.
#
# Usage: bench/duckdb.sh FOLDER [THREADS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=${1:?usage: bench/duckdb.sh FOLDER [THREADS]}
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "duckdb: skipped (no node or npm; Debian: nodejs npm)"
  exit 0
fi
# A registry that cannot be reached is found in seconds, not after npm's
# retries (a minute and more).
if ! timeout 30 npm ping --fetch-retries=0 --fetch-timeout=15000 >/dev/null 2>&1; then
  echo "duckdb: skipped (the npm registry is not reachable)"
  exit 0
fi
mkdir -p "$folder"
cp "$here/duckdb/package.json" "$here/duckdb/package-lock.json" "$here/duckdb/peer.mjs" "$folder/"
if ! (cd "$folder" && timeout 300 npm ci --no-audit --no-fund --loglevel=error >npm.log 2>&1); then
  echo "duckdb: skipped (npm ci failed: the registry is not reachable, or see $folder/npm.log)"
  exit 0
fi
cd "$folder" && node peer.mjs "${2:-}"
