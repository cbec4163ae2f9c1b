#!/usr/bin/env bash
# Lays out the page in BUILD/site: index.html (with the download sizes filled
# in), zorvane.js, zorvane.wasm and zorvane.data, each also gzip-compressed
# beside itself for web/serve.py, and the page's icons (web/make-icon.py draws
# them). Prints and records (site/sizes.txt) what a player downloads.
#   usage: web/package.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
site="$build/site"
mkdir -p "$site"
for f in zorvane.js zorvane.wasm zorvane.data; do
  [ -f "$build/$f" ] || { echo "package: $build/$f is missing (build first)" >&2; exit 1; }
  cp "$build/$f" "$site/$f"
done
if [ ! -f "$build/icons/icon.png" ] || [ "$root/web/make-icon.py" -nt "$build/icons/icon.png" ]; then
  /usr/bin/python3 "$root/web/make-icon.py" "$build/icons"
fi
cp "$build/icons/icon.png" "$build/icons/favicon.ico" "$site/"
wasm=$(stat -c %s "$site/zorvane.wasm")
data=$(stat -c %s "$site/zorvane.data")
sed "s|/\*ZV_SIZES\*/.*/\*END\*/|{\"wasm\": $wasm, \"data\": $data}|" "$root/web/index.html" > "$site/index.html"
total=0
gz=0
{
  printf '%-14s %10s %10s\n' file bytes gzip
  for f in index.html zorvane.js zorvane.wasm zorvane.data favicon.ico icon.png; do
    a=$(stat -c %s "$site/$f")
    b=$a
    case "$f" in
      *.png|*.ico) ;;  # compressed already
      *) gzip -9 -n -k -f "$site/$f"; b=$(stat -c %s "$site/$f.gz") ;;
    esac
    total=$((total + a))
    gz=$((gz + b))
    printf '%-14s %10d %10d\n' "$f" "$a" "$b"
  done
  printf '%-14s %10d %10d\n' total "$total" "$gz"
} > "$site/sizes.txt"
cat "$site/sizes.txt"
