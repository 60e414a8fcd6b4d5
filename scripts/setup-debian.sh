#!/usr/bin/env bash
# Installs every Debian 12 package the build, the programs, the tests and the benchmarks need.
# Idempotent: quiet when everything is present; runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  cmake g++ pkg-config ccache git python3
  # framework and its system codecs/libraries
  juce-modules-source juce-tools
  libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev libcurl4-openssl-dev
  libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev
  # libraries of the project's own code
  libssl-dev librubberband-dev libjack-jackd2-dev libcpp-httplib-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libsoxr-dev rapidjson-dev rubberband-cli
  # profiling the benchmarks
  linux-perf
  jackd2 xvfb xauth openbox wmctrl x11-utils fonts-liberation imagemagick
  # fuzzing: clang with the libFuzzer and sanitizer runtimes, and the symbolizer for their reports
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo -E); fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
