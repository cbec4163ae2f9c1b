#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (the browser build's too
# where it has been set up, see below). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
# The browser build's test runs where its libraries are already built (./web.sh
# once), or with ZV_WEB_TEST=1; it goes first so that ctest's summary closes the output.
web_status=0
web_cache="${ZV_WEB_CACHE:-$HOME/.cache/zorvane-web}"
if [ "${ZV_WEB_TEST:-}" = 1 ] || { [ "${ZV_WEB_TEST:-}" != 0 ] && [ -f "$web_cache/prefix/.done-headers" ]; }; then
  ./test-web.sh || web_status=$?
else
  echo "test.sh: the browser test is skipped (no WebAssembly libraries in $web_cache; ./web.sh builds them, or ZV_WEB_TEST=1)"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
[ "$web_status" = 0 ] || { echo "test.sh: the browser test failed" >&2; exit "$web_status"; }
