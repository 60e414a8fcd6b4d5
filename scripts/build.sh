#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (or $QV_BUILD_DIR): everything, or only
# the targets named as arguments (with what they need).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${QV_BUILD_DIR:-$here/build}
jobs=${QV_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=${QV_BUILD_TYPE:-RelWithDebInfo} ${QV_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" -j "$jobs" "${targets[@]}"
