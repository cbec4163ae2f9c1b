#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, the browser build's too
# (see below). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"
# The browser build's test (ZV_WEB_TEST=0 leaves it out). The first time on a
# machine it installs Emscripten and Chromium and builds the WebAssembly
# libraries into ~/.cache/zorvane-web: about 13 minutes on 2 cores, then ~2 with
# the cache. It goes first so that ctest's summary closes the output.
web_status=0
if [ "${ZV_WEB_TEST:-}" != 0 ]; then
  web_start=$SECONDS
  ./test-web.sh || web_status=$?
  echo "test.sh: the browser test took $((SECONDS - web_start)) s"
else
  echo "test.sh: the browser test is left out (ZV_WEB_TEST=0)"
fi
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
[ "$web_status" = 0 ] || { echo "test.sh: the browser test failed" >&2; exit "$web_status"; }
