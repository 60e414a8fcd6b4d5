#!/usr/bin/env bash
# Installs what is missing, builds the application and the stand-in engine (not the tests or
# benchmarks) and starts the application. When no ORVEX engine is configured, the application is
# pointed at the project's stand-in engine, prepared in a per-user folder, with a state folder beside it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/build.sh" Quorvane make-installation standin-installation
build=${QV_BUILD_DIR:-$here/build}
launcher=$("$here/scripts/standin-engine.sh" "$build")
if [ -n "$launcher" ]; then
  echo "No ORVEX engine configured: prepared the stand-in engine, which synthesises sounds ($launcher)." >&2
  export MW_LAUNCHER_PATH=$launcher
  # Without a saved connection beside the program the session has no state folder: the stand-in's
  # own folder holds one, so the session can restore and save its state there.
  if [ -z "${MW_CLIENT_STATE_DIR:-}" ] && [ ! -e "$build/app/marrowick-runtime.json" ]; then
    export MW_CLIENT_STATE_DIR=${launcher%/OrvexEngine/launcher/launcher.exe}/ClientState
  fi
fi
exec "$build/app/Quorvane" "$@"
