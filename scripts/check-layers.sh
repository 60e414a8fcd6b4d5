#!/usr/bin/env bash
# Checks that every layer uses only the layers it may (the graph below, shown in the README's
# Layout): each #include "<layer>/..." in a layer's sources, each qv_<layer> in a layer's CMake
# qv_layer(), qv_program() or target_link_libraries() call, and each product header that a
# tests/<layer>/ folder includes, against the layers its test binary links (tests/CMakeLists.txt).
# Also that only core/WavChecks opens a WAV reader: a createReaderFor anywhere else in the product's
# folders (tests/ and bench/ aside) would skip its layout and short-read checks. And that no product
# file including juce_gui_basics (or juce_gui_extra) includes the file, WAV, media or platform helpers.
# Prints every crossing as file:line and fails when there is one.
# Usage: scripts/check-layers.sh [root]   (root: the source tree, by default this script's own)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# The layers each layer uses directly; it may use what those use as well.
declare -A uses=(
  [platform]=""
  [core]="platform"
  [model]="core"
  [audio]="model"
  [engine]="core"
  [session]="engine"
  [standin]="core platform"
  [repair]="engine"
  [visual]="core platform"
  [braxel]="session audio visual"
  [lab]="session audio model visual"
  [proof]="braxel lab"
  [app]="braxel lab proof"
)

declare -A reach=()
# Every layer below $1 that it may use, each once.
reachable() {
  local layer=$1 found="" next
  local -a queue=(${uses[$layer]})
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    case " $found " in *" $next "*) continue ;; esac
    found="$found $next"
    queue+=(${uses[$next]})
  done
  echo "${found# }"
}
for layer in "${!uses[@]}"; do reach[$layer]=$(reachable "$layer"); done

crossings=0
report() {
  echo "$1" >&2
  crossings=$((crossings + 1))
}

# allows "<allowed layers>" <layer>: true when the layer is one of them.
allows() { case " $1 " in *" $2 "*) return 0 ;; esac; return 1; }

is_layer() { [ -n "${uses[$1]+set}" ]; }

# file:line:layer/rest for every quoted include whose first folder is a layer.
layer_includes() {
  [ -d "$1" ] || return 0
  grep -rnE --include='*.cpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$1" \
    | sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/' \
    | while IFS=: read -r file line included; do
        is_layer "${included%%/*}" && echo "$file:$line:$included"
      done || true
}

# line:qv_<layer> for every layer target named in a qv_layer, qv_program or target_link_libraries call.
linked_layers() {
  [ -f "$1" ] || return 0
  awk '
    { sub(/#.*/, "") }
    !inside && match($0, /(qv_layer|qv_program|target_link_libraries)[[:space:]]*\(/) {
      inside = 1; depth = 0; $0 = substr($0, RSTART + RLENGTH - 1)
    }
    inside {
      text = $0
      while (match(text, /qv_[a-z]+([^a-z_]|$)/)) {
        token = substr(text, RSTART, RLENGTH); sub(/[^a-z_]$/, "", token)
        print NR ":" token
        text = substr(text, RSTART + RLENGTH)
      }
      for (i = 1; i <= length($0); i++) {
        c = substr($0, i, 1)
        if (c == "(") depth++
        else if (c == ")" && --depth == 0) { inside = 0; break }
      }
    }' "$1"
}

relative() { echo "${1#"$root"/}"; }

for layer in "${!uses[@]}"; do
  allowed=${reach[$layer]}
  while IFS=: read -r file line included; do
    [ -n "$file" ] || continue
    used=${included%%/*}
    [ "$used" = "$layer" ] && continue
    allows "$allowed" "$used" \
      || report "$(relative "$file"):$line: $layer includes \"$included\"; $layer may use only: ${allowed:-nothing}"
  done < <(layer_includes "$root/$layer")

  cmake=$root/$layer/CMakeLists.txt
  while IFS=: read -r line token; do
    [ -n "$line" ] || continue
    used=${token#qv_}
    is_layer "$used" && [ "$used" != "$layer" ] || continue
    allows "$allowed" "$used" \
      || report "$(relative "$cmake"):$line: $layer links $token; $layer may use only: ${allowed:-nothing}"
  done < <(linked_layers "$cmake")
done

# A folder with a layer library of its own must have its place in the graph.
for cmake in "$root"/*/CMakeLists.txt; do
  [ -f "$cmake" ] || continue
  while IFS= read -r name; do
    is_layer "$name" || report "$(relative "$cmake"):1: layer $name has no place in the graph of scripts/check-layers.sh"
  done < <(sed -nE 's/^[[:space:]]*qv_layer[[:space:]]*\([[:space:]]*([A-Za-z0-9_]+).*/\1/p' "$cmake")
done

# A test folder may include the product headers of the layers its binary links: its own layer's
# library, or what tests/CMakeLists.txt names in set(qv_test_deps_<layer> ...), and what those use.
tests_cmake=$root/tests/CMakeLists.txt
for layer in "${!uses[@]}"; do
  [ -d "$root/tests/$layer" ] || continue
  deps="qv_$layer"
  if [ -f "$tests_cmake" ]; then
    named=$(sed -nE "s/^[[:space:]]*set[[:space:]]*\([[:space:]]*qv_test_deps_$layer[[:space:]]+([^)]*)\).*/\1/p" "$tests_cmake")
    [ -n "$named" ] && deps=$named
  fi
  allowed=""
  for dep in $deps; do
    dep=${dep#qv_}
    is_layer "$dep" && allowed="$allowed $dep ${reach[$dep]}"
  done
  while IFS=: read -r file line included; do
    [ -n "$file" ] || continue
    # Helpers of another test folder (tests/<layer>/...) are not product headers.
    [ -f "$root/$included" ] || continue
    allows "$allowed" "${included%%/*}" \
      || report "$(relative "$file"):$line: the $layer tests include \"$included\", but their binary links only:$allowed"
  done < <(layer_includes "$root/tests/$layer")
done

# Only core/WavChecks opens a WAV reader (openWavReader); writers (createWriterFor) are free. A
# mention after // or on a line of a block comment is not a call.
readers=0
for folder in "$root"/*/; do
  folder=${folder%/}
  case ${folder##*/} in tests | bench | build*) continue ;; esac
  while IFS=: read -r file line text; do
    [ -n "$file" ] || continue
    case $(relative "$file") in core/WavChecks.cpp | core/WavChecks.h) continue ;; esac
    code=${text%%//*}
    case $code in *createReaderFor*) ;; *) continue ;; esac
    [[ $code =~ ^[[:space:]]*(\*|/\*) ]] && continue
    echo "$(relative "$file"):$line: opens a reader with createReaderFor; only core/WavChecks may (openWavReader)" >&2
    readers=$((readers + 1))
  done < <(grep -rn --include='*.cpp' --include='*.cc' --include='*.h' --include='*.hpp' --include='*.mm' --include='*.in' \
             createReaderFor "$folder" || true)
done

# A file that includes a JUCE user-interface module does no file, WAV, media or platform work of its
# own: it reaches that work through the controllers and jobs that own it.
ui_helpers='core/FileHelpers|core/AtomicWrite|core/WavChecks|audio/MediaLoad|audio/MediaImport|platform/'
ui_files=0
for folder in "$root"/*/; do
  folder=${folder%/}
  case ${folder##*/} in tests | bench | build*) continue ;; esac
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    while IFS=: read -r line included; do
      [ -n "$line" ] || continue
      echo "$(relative "$file"):$line: includes \"$included\" beside a JUCE user-interface module; file, WAV, media and platform work stays out of user-interface files" >&2
      ui_files=$((ui_files + 1))
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"('"$ui_helpers"')' "$file" \
               | sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/' || true)
  done < <(grep -rlE --include='*.cpp' --include='*.cc' --include='*.h' --include='*.hpp' --include='*.mm' \
             '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]juce_gui_(basics|extra)/' "$folder" || true)
done

if [ "$crossings" -gt 0 ] || [ "$readers" -gt 0 ] || [ "$ui_files" -gt 0 ]; then
  [ "$crossings" -gt 0 ] && echo "check-layers: $crossings crossing(s) of the layer graph" >&2
  [ "$readers" -gt 0 ] && echo "check-layers: $readers reader(s) opened outside core/WavChecks" >&2
  [ "$ui_files" -gt 0 ] && echo "check-layers: $ui_files file helper(s) included by user-interface files" >&2
  exit 1
fi
echo "check-layers: every layer uses only the layers it may"
