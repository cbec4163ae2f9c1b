#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to
# zorvane (zorvane --help lists them). Without a display it plays a headless run.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zorvane >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "run.sh: no display found; playing a headless run"
  exec "$BUILD_DIR/zorvane" --headless "$@"
fi
exec "$BUILD_DIR/zorvane" "$@"
