#!/usr/bin/env bash
# Builds with ThreadSanitizer in build-tsan/ (or $QV_TSAN_BUILD_DIR) and runs the tests where
# threads meet: the audio tests that drive the audio thread against the message thread and the
# strip workers (every audio or BRAXEL test whose name has "Concurrent" in it), the
# preview's and waveform thumbnails' threads against their owners' destruction, the LAB's job
# pool, its imports and its other jobs (the job thread against the page that posts and receives
# the work, cancelled renders, the page going while jobs run), and every
# session and stand-in test (the session thread, the engine's server threads, cancels and
# shutdowns). Kept apart from scripts/test.sh so the ordinary test run stays fast; ctest arguments
# pass through.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${QV_TSAN_BUILD_DIR:-$here/build-tsan}
jobs=${QV_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread >/dev/null
# The stand-in tests run the stand-in programs, built here with the same sanitizer.
targets=(test_audio test_braxel test_lab test_session test_standin standin-installation)
[ -n "$(ls "$here"/tests/audio/device/*.cpp 2>/dev/null)" ] && targets+=(test_audio_device)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
cd "$build"
ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" -L 'audio|braxel' -R Concurrent "$@"
ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" -L lab \
  -R '^(LabJobPoolTest|LabImport|LabJobs)\.|^WorkspaceFixture\.ThePageGoesWhileItsJobsRun' "$@"
# Left out: a single request moving 4 MiB three times against a 3 s limit, no threads meet there.
ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" -L 'session|standin' \
  -E '^EngineHttpClientTest\.ReplyOfExactlyTheCapPassesAndOneByteMoreIsRefused$' "$@"
# The mixer's meters: a writer raising the engine's peak array while the view takes and clears it.
ctest --output-on-failure -j "${QV_TEST_JOBS:-8}" -L lab -R '^MixerMeterConcurrent\.' "$@"
