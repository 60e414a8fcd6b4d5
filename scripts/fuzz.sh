#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (or $QV_FUZZ_BUILD_DIR), writes their seed inputs from the
# test fixtures and runs every target for a short time ($QV_FUZZ_SECONDS, default 20), several at once.
# Fails when any target finds a crash, leak, time-out or memory exhaustion, and names the input that
# reproduces it (kept in build-fuzz/fuzz/findings/ until the next run). Target names as arguments
# run only those.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup-debian.sh"
build=${QV_FUZZ_BUILD_DIR:-$here/build-fuzz}
jobs=${QV_JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
seconds=${QV_FUZZ_SECONDS:-20}
parallel=${QV_FUZZ_PARALLEL:-$jobs}

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz-all

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$here"/tests/fuzz/*Fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

work=$build/fuzz
rm -rf "$work"
mkdir -p "$work/logs" "$work/corpus" "$work/findings" "$work/tmp"
"$build/tests/fuzz/fuzz-seeds" "$work/seeds"

# The dictionary that fits the target's input.
dictionary_for() {
  case "$1" in
    WavChecksFuzz|MediaImportFuzz|MediaLoadFuzz|SourceAnalysisFuzz) echo "$here/tests/fuzz/wav.dict" ;;
    *) echo "$here/tests/fuzz/json.dict" ;;
  esac
}

run_target() {
  local target=$1
  mkdir -p "$work/corpus/$target" "$work/findings/$target" "$work/seeds/$target"
  # Each target gets its own temporary folder, so what its readers leave behind is swept with it.
  mkdir -p "$work/tmp/$target"
  if TMPDIR="$work/tmp/$target" "$build/tests/fuzz/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -dict="$(dictionary_for "$target")" \
      -artifact_prefix="$work/findings/$target/" \
      "$work/corpus/$target" "$work/seeds/$target" >"$work/logs/$target.log" 2>&1; then
    echo "fuzz: $target passed"
  else
    echo "fuzz: $target FAILED"
  fi
}
export -f run_target dictionary_for
export here build work seconds
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:symbolize=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1 ${UBSAN_OPTIONS:-}"

echo "Fuzzing ${#targets[@]} targets for ${seconds} s each, ${parallel} at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_target "$@"' _ {} | tee "$work/results.txt"

failed=0
for target in "${targets[@]}"; do
  grep -qx "fuzz: $target passed" "$work/results.txt" && continue
  failed=$((failed + 1))
  log=$work/logs/$target.log
  echo
  echo "=== $target: finding (full log: $log)"
  grep -m1 -E "^==[0-9]+== ?(ERROR|WARNING)|runtime error:|ERROR: libFuzzer" "$log" || true
  # The top of the first stack, without the frames of libFuzzer and the sanitizers.
  awk '/^    #0 /{on=1} on && !/^    #/{exit} on' "$log" \
    | grep -v -E "fuzzer::|__sanitizer|__asan|__interceptor|__ubsan|libc\.so|__libc_start| in (malloc|calloc|realloc|operator new|main|_start) " \
    | sed 's/ (BuildId: [0-9a-f]*)//' | head -n 8 || true
  reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n1)
  if [ -n "$reproducer" ]; then
    echo "reproducer: $reproducer"
    echo "rerun with: $build/tests/fuzz/$target $reproducer"
  else
    tail -n 20 "$log"
  fi
done
echo
echo "fuzz: $(( ${#targets[@]} - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
