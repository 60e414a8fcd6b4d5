#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the application.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh"
build=${QV_BUILD_DIR:-$here/build}
exec "$build/app/Quorvane" "$@"
