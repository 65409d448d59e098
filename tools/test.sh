#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
# Every C++ file as .clang-format writes it (tools/format.sh formats them).
tools/format.sh --check
cmake -S . -B build -DLUCKYDRAW_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"

# Windows run on the offscreen platform; tests that need a real X server get a private Xvfb.
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
cleanup() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export LUCKYDRAW_TEST_DISPLAY=":$n"
      break
    fi
  done
fi

# Sound tests play into a PulseAudio server of their own with a null sink: no sound card needed,
# and no other server of this user (or another test run) is touched. Root is fine here: the server
# only warns, and it keeps its socket, pid file and state in a private folder.
stop_pulse() {
  if [ -n "${PULSE_DIR:-}" ]; then
    PULSE_RUNTIME_PATH="$PULSE_DIR" pulseaudio --kill 2>/dev/null || true
    rm -rf "$PULSE_DIR"
  fi
}
if command -v pulseaudio >/dev/null 2>&1; then
  PULSE_DIR=$(mktemp -d "${TMPDIR:-/tmp}/luckydraw-pulse.XXXXXX")
  if PULSE_RUNTIME_PATH="$PULSE_DIR" PULSE_STATE_PATH="$PULSE_DIR" \
      pulseaudio -D -n --exit-idle-time=-1 --log-target=file:"$PULSE_DIR/log" \
        --load="module-null-sink sink_name=nullsink" \
        --load="module-native-protocol-unix socket=$PULSE_DIR/native auth-anonymous=1"; then
    export PULSE_SERVER="unix:$PULSE_DIR/native"
  else
    echo "PulseAudio did not start; the sound tests will skip playing." >&2
  fi
fi
trap 'cleanup; stop_pulse' EXIT

if [ $# -gt 0 ]; then
  # A run of chosen tests: just those.
  ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
  exit 0
fi

# The readers of outside text under libFuzzer, each for a bounded time, where clang can build it.
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DLUCKYDRAW_FUZZ=ON -DLUCKYDRAW_BUILD_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$(nproc)"
fi

# The crash harness on its own, so its summary line shows in the log.
ctest --test-dir build -R '^crash_harness$' --output-on-failure
grep -h -E '^[0-9]+ kills, [0-9]+ lost, [0-9]+ inconsistent' build/Testing/Temporary/LastTest.log || true

# Everything else; its summary closes the run.
ctest --test-dir build -E '^crash_harness$' --output-on-failure -j"$(nproc)"
