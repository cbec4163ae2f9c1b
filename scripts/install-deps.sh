#!/usr/bin/env bash
# Installs every Debian package Zorvane needs to build, test and play.
# Idempotent and non-interactive: apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev zlib1g-dev
  libsdl2-dev libsdl2-ttf-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  fonts-noto-core fonts-noto-cjk
  libgl-dev libegl-dev libgles-dev libglm-dev libstb-dev
  libopenal-dev
  fluidsynth fluidr3mono-gm-soundfont vorbis-tools python3
  libbullet-dev libbox2d-dev
  libcurl4-openssl-dev libpugixml-dev libcpp-httplib-dev libdbus-1-dev dbus-daemon
  libhiredis-dev redis-server
  xvfb xauth
  xdg-utils libnotify-bin
  python3 dpkg-dev appstream desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done 2>/dev/null || true

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  echo "install-deps: no apt on this system; please install these packages (Debian 12 names):"
  printf '  %s\n' "${PACKAGES[@]}"
  exit 0
fi

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
