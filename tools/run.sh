#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it from its ready-to-run folder.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/app/luckydraw "$@"
