#!/usr/bin/env bash
# Builds everything and runs every benchmark binary, printing its table (arguments pass through,
# e.g. --benchmark_filter=Sha). A benchmark that fails does not stop the others: the failed ones
# are named at the end and the script then exits with 1.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
build=${QV_BUILD_DIR:-$here/build}
shopt -s nullglob
failed=()
for b in "$build"/bench/bench_*; do
  echo "== $(basename "$b")"
  status=0
  "$b" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "== $(basename "$b") failed (exit status $status)"
    failed+=("$(basename "$b")")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed benchmarks: ${failed[*]}"
  exit 1
fi
