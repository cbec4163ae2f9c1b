#!/usr/bin/env bash
# Builds the Debian package of the game: installs what is missing, builds the
# program, its icons and music, and writes build/package/zorvane_<version>_<arch>.deb
# (install it with: sudo apt install ./build/package/zorvane_*.deb).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zorvane zv_icons zv_music >/dev/null
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >"$BUILD_DIR/package.log" 2>&1 ||
  { cat "$BUILD_DIR/package.log" >&2; exit 1; }
ls "$BUILD_DIR"/package/zorvane_*.deb
