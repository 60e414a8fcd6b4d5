#!/usr/bin/env bash
# Installs what is missing, configures and builds everything into build/ (or $QV_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${QV_BUILD_DIR:-$here/build}
jobs=${QV_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=${QV_BUILD_TYPE:-RelWithDebInfo} ${QV_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$jobs"
