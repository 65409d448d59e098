#!/usr/bin/env bash
# Screenshots of the rolling photos and of a stop with its winning animation, as the audience
# sees them, at 1024×768, 1920×1080 and 3840×2160, on an X server without and with a compositing manager (xcompmgr).
# Each runs the program's windows (tests/tools/stageshot) on a copy of the ready-to-run folder.
#
#   tools/stageshots.sh [BUILD_DIR] [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-stageshots}
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/stageshots.XXXXXX")
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
for size in 1024x768 1920x1080 3840x2160; do
  for compositor in off on; do
    n=$(seq 130 160 | while read -r d; do [ ! -e "/tmp/.X11-unix/X$d" ] && [ ! -e "/tmp/.X$d-lock" ] && echo "$d" && break; done)
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    pids+=("$xvfb")
    sleep 1.5
    if [ "$compositor" = on ]; then
      DISPLAY=":$n" xcompmgr >/dev/null 2>&1 &
      pids+=("$!")
      sleep 0.5
    fi
    rm -rf "$work/app"
    cp -r "$build/app" "$work/app"
    rm -f "$work/app/win.mdb"
    DISPLAY=":$n" "$build/tests/tools/stageshot" "$work/app" "$out/stop-$size-compositor-$compositor.png" \
      "$out/rolling-$size-compositor-$compositor.png" \
      >"$work/stageshot.log" 2>&1 || { echo "stageshot failed at $size, compositor $compositor" >&2; cat "$work/stageshot.log" >&2; }
    echo "$out/stop-$size-compositor-$compositor.png"
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    pids=()
    sleep 0.5
  done
done
