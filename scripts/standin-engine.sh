#!/usr/bin/env bash
# Prints the launcher of the stand-in ORVEX engine for the run command, after preparing it, or
# prints nothing when an engine installation is configured (MW_LAUNCHER_PATH, a saved launcher of
# another installation, the registry file, or the default per-user install folder).
# The stand-in lives in the per-user folder $XDG_DATA_HOME/Quorvane/standin-engine (else
# ~/.local/share/...): the installation "OrvexEngine" and its shared Library "SharedLibrary". It is
# written again whenever the build's stand-in programs changed, so it always matches the client.
# Usage: standin-engine.sh BUILD_DIR
set -euo pipefail
build=$1
data=${XDG_DATA_HOME:-}
[[ $data == /* ]] || data=$HOME/.local/share
localappdata=${LOCALAPPDATA:-$data}
folder=$data/Quorvane/standin-engine
install=$folder/OrvexEngine
launcher=$install/launcher/launcher.exe

# The value of a JSON member path in a file, or nothing.
json_value() {
  python3 - "$@" <<'PY' 2>/dev/null || true
import json, sys
try:
    value = json.load(open(sys.argv[1], encoding="utf-8"))
    for key in sys.argv[2:]:
        value = value[key]
    if isinstance(value, (str, int)):
        print(value)
except Exception:
    pass
PY
}

configured() {
  [ -n "${MW_LAUNCHER_PATH:-}" ] && return 0
  local saved
  saved=$(json_value "$build/app/marrowick-runtime.json" launcherPath)
  [ -n "$saved" ] && [ "$saved" != "$launcher" ] && return 0
  local registry=${MW_REGISTRY_FILE:-${XDG_CONFIG_HOME:-$HOME/.config}/marrowick/registry.json}
  [ -n "$(json_value "$registry" 'HKEY_CURRENT_USER\Software\Marrowick\Engine\' LauncherPath)" ] && return 0
  [ -n "$(json_value "$registry" 'HKEY_CURRENT_USER\Software\Marrowick\Engine' LauncherPath)" ] && return 0
  [ -e "$localappdata/Programs/Drovelin/OrvexEngine/launcher/launcher.exe" ] && return 0
  return 1
}

configured && exit 0

if ! cmp -s "$install/standin-installation.json" "$build/standin/installation-values.json"; then
  # An engine still running from the earlier stand-in is stopped first; it withdraws its record.
  pid=$(json_value "$localappdata/Marrowick/run/discovery.json" pid)
  if [ -n "$pid" ] && [[ $(readlink "/proc/$pid/exe" 2>/dev/null || true) == "$install/"* ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  "$build/standin/make-installation" --replace --library-root "$folder/SharedLibrary" \
    --hf-home "$folder/hf-home" "$install" >/dev/null
fi
echo "$launcher"
