#!/usr/bin/env bash
# Builds everything and runs every benchmark binary, printing its table (arguments pass through,
# e.g. --benchmark_filter=Sha).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
build=${QV_BUILD_DIR:-$here/build}
shopt -s nullglob
for b in "$build"/bench/bench_*; do
  echo "== $(basename "$b")"
  "$b" "$@"
done
