#!/usr/bin/env bash
# The browser build's test: builds it if needed (./web.sh --build-only), serves
# the page on the loopback address and plays it in headless Chromium through
# chromedriver (web/test_web.py): consent and loading, a tap on Play, touch
# swipes and mouse drags, a crash, the run's score posted to the score service
# (the native zorvane-scores on loopback) and its boards read back through the
# browser, the profile kept across a reload, a damaged and a missing IndexedDB,
# a private window's notice, the page's language following the game's, no request answered 404. Screenshots go to $WEB_SHOTS (default build-web/shots); the figures
# measured are printed at the end. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./web.sh --build-only
# The score service the page talks to is the desktop build's; its game verifies
# the record of the browser's run.
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zorvane-scores zorvane >/dev/null
WEB_BUILD_DIR="${WEB_BUILD_DIR:-build-web}"
exec /usr/bin/python3 -u web/test_web.py "$WEB_BUILD_DIR" "${WEB_SHOTS:-$WEB_BUILD_DIR/shots}" "$BUILD_DIR/server/zorvane-scores"
