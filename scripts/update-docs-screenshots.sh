#!/usr/bin/env bash
# Copies the README's pictures from the screenshots the display tests saved (build/screenshots/, or
# $QV_BUILD_DIR/screenshots/) into docs/, scaled down to 960 px wide. Run the whole-session test
# first: ctest -R WholeSession (it saves every picture named below).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
shots=${QV_BUILD_DIR:-$here/build}/screenshots
docs=$here/docs
limit=153600  # bytes: each picture stays small in the repository

command -v convert >/dev/null || { echo "update-docs-screenshots: ImageMagick's convert is missing (scripts/setup-debian.sh installs it)" >&2; exit 1; }

# docs/ name, then the screenshot it is made from.
pictures=(
  braxel.png         session/light-02-braxel-results.png
  library.png        session/dark-04-library.png
  lab-editing.png    session/light-07-lab-arranged.png
  mixer.png          session/dark-11-lab-playing.png
  effect-window.png  session/light-10-effect-window.png
)

mkdir -p "$docs"
for ((i = 0; i < ${#pictures[@]}; i += 2)); do
  target=$docs/${pictures[i]}
  source=$shots/${pictures[i + 1]}
  [[ -f $source ]] || { echo "update-docs-screenshots: $source is missing; run ctest -R WholeSession first" >&2; exit 1; }
  # Scaled down only (">"), without metadata; a palette of 256 colours when that alone is too big.
  convert "$source" -resize '960x>' -strip -define png:compression-level=9 "$target"
  if (($(stat -c %s "$target") > limit)); then
    convert "$source" -resize '960x>' -strip -colors 256 -define png:compression-level=9 "$target"
  fi
  size=$(stat -c %s "$target")
  ((size <= limit)) || { echo "update-docs-screenshots: $target is $size bytes, over $limit" >&2; exit 1; }
  echo "$target ($size bytes)"
done
