#!/usr/bin/env bash
# The game in a browser: installs what is missing (Debian's Emscripten, Chromium
# and chromedriver, the font tools), builds the libraries for WebAssembly once
# (web/build-deps.sh, cached in ~/.cache/zorvane-web), builds the game, lays out
# the page (web/package.sh) and serves it on the loopback address, printing it.
#   ./web.sh               build and serve (PORT=8080 picks the port; default: any free one)
#   ./web.sh --scores URL  the same, the page pointed at that score service
#                          (start it with --allow-origin http://127.0.0.1:PORT)
#   ./web.sh --build-only  just build; the page is in $WEB_BUILD_DIR/site
set -euo pipefail
cd "$(dirname "$0")"
build_only=0
serve_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --scores) [ $# -ge 2 ] || { echo "web.sh: --scores needs a URL" >&2; exit 2; }; serve_args=(--scores "$2"); shift ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

./scripts/install-deps.sh  # the header-only libraries, fonts and OpenAL headers come from the native set
WEB_PACKAGES=(emscripten chromium chromium-driver fonttools python3-selenium ninja-build dpkg-dev)
missing=()
for p in "${WEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's Emscripten: its frozen system-library cache must stay the one in use,
# and its optimiser needs Debian's node modules.
unset EM_CACHE
export NODE_PATH=/usr/share/nodejs
export ZV_WEB_CACHE="${ZV_WEB_CACHE:-$HOME/.cache/zorvane-web}"
./web/build-deps.sh

WEB_BUILD_DIR="${WEB_BUILD_DIR:-build-web}"
emcmake cmake -S . -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_WEB_PREFIX="$ZV_WEB_CACHE/prefix" >/dev/null
cmake --build "$WEB_BUILD_DIR" -j"${ZV_WEB_JOBS:-4}" --target zorvane
./web/package.sh "$WEB_BUILD_DIR"
[ "$build_only" = 1 ] && exit 0
exec /usr/bin/python3 web/serve.py "$WEB_BUILD_DIR/site" "${PORT:-0}" "${serve_args[@]}"
