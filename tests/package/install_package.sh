#!/usr/bin/env bash
# The Debian package as a player gets it: built by CPack from this build's
# program (nothing is rebuilt), unpacked into a temporary root, its desktop
# entry, icons and AppStream metadata checked, then the installed program
# started from there as the menu would start it. Its content must come from the
# package (a broken configuration in the package stops it and names that file)
# and its profile must land in the XDG data folder.
# Usage: install_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_package: $*" >&2; exit 1; }
app=com.zorvane.runner

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/zorvane_*.deb)
[[ -f ${debs[0]} ]] || fail "no zorvane_*.deb in $(ls "$work/out")"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Section Depends | sed 's/^/  /'
dpkg-deb --field "$deb" Depends | grep -q 'libsdl2' || fail "the package does not depend on SDL2"

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
desktop=$share/applications/$app.desktop
[[ -f $desktop ]] || fail "no desktop entry"
[[ -f $share/metainfo/$app.metainfo.xml ]] || fail "no AppStream metadata"
[[ -f $share/zorvane/content/config.json ]] || fail "no content"
if [[ -f $build/music/menu.ogg ]]; then
  [[ -f $share/zorvane/music/menu.ogg ]] || fail "the build's music is not in the package"
fi
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app.png
  [[ -f $icon ]] || fail "no ${size} px icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size} px icon is ${w}x${h}"
done
[[ -f $share/icons/hicolor/scalable/apps/$app.svg ]] || fail "no scalable icon"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry names another icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml"; fi

# The menu runs the entry's Exec from the PATH: the program it names must be in
# the package's bin folder.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
program=$root/usr/bin/$exec_name
[[ -x $program ]] || fail "Exec=$exec_name is not an installed program"

# A start with no folders given: the profile goes to $XDG_DATA_HOME/zorvane.
# The source tree's content stays out of reach of the environment.
env -u ZORVANE_CONTENT_DIR -u ZORVANE_CONFIG -u ZORVANE_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
  timeout 120 "$program" --headless --seed 3 --seconds 5 >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "the installed program did not play a headless run"; }
grep -q '^autopilot run: score' "$work/run.log" || { cat "$work/run.log" >&2; fail "no run was played"; }
[[ -s $work/xdg/zorvane/profile.sqlite ]] || fail "no profile in the XDG data folder"
[[ ! -e $work/home/.local/share/zorvane ]] || fail "a profile went to ~/.local/share despite XDG_DATA_HOME"
sed 's/^/  /' "$work/run.log"

# The content read is the package's own: a configuration broken inside the
# package stops the start with a message naming the package's file.
printf '{"gameName": 5}\n' >"$share/zorvane/content/config.json"
status=0
env -u ZORVANE_CONTENT_DIR -u ZORVANE_CONFIG HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
  timeout 60 "$program" --headless --seconds 1 >"$work/broken.log" 2>&1 || status=$?
[[ $status == 2 ]] || { cat "$work/broken.log" >&2; fail "a broken packaged configuration gave status $status, not 2"; }
grep -qF "$share/zorvane/content/config.json" "$work/broken.log" ||
  { cat "$work/broken.log" >&2; fail "the program did not read the package's content"; }
echo "install_package: the package installs and its program plays"
