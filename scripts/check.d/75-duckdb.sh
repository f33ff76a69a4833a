#!/usr/bin/env bash
# Optional: DuckDB as a peer of the column readers (bench/duckdb.sh) on a
# small column, so that the pinned npm package and the script keep working.
# Skipped, with a line saying so, when node or npm is missing or the npm
# registry cannot be reached; a DuckDB that reads a text wrongly fails it.
set -euo pipefail
cd "$(dirname "$0")/../.."
TEMPRIX_DUCKDB_TEXTS=65536 bench/duckdb.sh build/check-duckdb 2
