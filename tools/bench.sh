#!/usr/bin/env bash
# Builds and runs the benchmarks: the performance figures of the program.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DLUCKYDRAW_BUILD_TESTS=ON >/dev/null
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export QTWEBENGINE_DISABLE_SANDBOX=1
for b in build-bench/bench/bench_*; do
  # Skip the build's own folders (bench_*_autogen) beside the programs.
  if [ -f "$b" ] && [ -x "$b" ]; then "$b" "$@"; fi
done
