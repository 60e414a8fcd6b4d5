#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (ctest arguments pass through,
# e.g. scripts/test.sh -L model).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
build=${QV_BUILD_DIR:-$here/build}
cd "$build"
ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" "$@"
