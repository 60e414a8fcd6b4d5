#!/usr/bin/env bash
# Checks the layer graph, installs what is missing, builds everything and runs every test (ctest
# arguments pass through, e.g. scripts/test.sh -L model). A full run (no arguments) also runs the
# thread-race tests under ThreadSanitizer and a short fuzzing of every reader of outside bytes, each
# in its own build tree.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/check-layers.sh"
"$here/scripts/build.sh"
build=${QV_BUILD_DIR:-$here/build}
(cd "$build" && ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" "$@")
if [ $# -eq 0 ]; then
  "$here/scripts/test-tsan.sh"
  "$here/scripts/fuzz.sh"
fi
