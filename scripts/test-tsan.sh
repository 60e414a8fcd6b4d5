#!/usr/bin/env bash
# Builds the audio tests with ThreadSanitizer in build-tsan/ (or $QV_TSAN_BUILD_DIR) and runs the
# tests that exercise the audio thread against the message thread. Kept apart from scripts/test.sh
# so the ordinary test run stays fast; ctest arguments pass through.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${QV_TSAN_BUILD_DIR:-$here/build-tsan}
jobs=${QV_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread >/dev/null
targets=(test_audio)
[ -n "$(ls "$here"/tests/audio/device/*.cpp 2>/dev/null)" ] && targets+=(test_audio_device)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$build"
ctest --output-on-failure -j "${QV_TEST_JOBS:-4}" -R 'Concurrent' "$@"
