#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf with FreeType and
# HarfBuzz, FriBiDi, Bullet, Box2D, SQLite, zlib) for WebAssembly from their Debian
# source packages, once, into a cache folder outside the repository. Each library
# leaves a stamp; a second run rebuilds nothing (SDL carries our patches,
# web/patches/sdl2-*.patch: a changed patch builds it again). Header-only libraries (glm,
# nlohmann-json, stb) and OpenAL's extension headers come from the Debian
# packages the native build already installs.
#   ZV_WEB_CACHE  the cache folder (default ~/.cache/zorvane-web)
#   ZV_WEB_JOBS   parallel compile jobs (default 4)
set -euo pipefail

CACHE="${ZV_WEB_CACHE:-$HOME/.cache/zorvane-web}"
JOBS="${ZV_WEB_JOBS:-4}"
# Four libraries build at once, so each gets a share of the jobs.
JOBS=$(( JOBS > 4 ? JOBS / 4 : 1 ))
SRC="$CACHE/src"
BUILD="$CACHE/build"
PREFIX="$CACHE/prefix"
LOGS="$CACHE/logs"
mkdir -p "$SRC" "$BUILD" "$PREFIX/include" "$PREFIX/lib" "$LOGS"

# Debian's Emscripten ships a frozen, prebuilt system library cache: an EM_CACHE
# of our own would be empty and every compile would fail. Its optimiser needs
# Debian's node modules.
unset EM_CACHE
export NODE_PATH=/usr/share/nodejs

OPT=(-O2)
PATCHES="$(cd "$(dirname "$0")" && pwd)/patches"
# A library built before its patches changed is built again.
SDL_STEP="sdl2-$(cat "$PATCHES"/sdl2-*.patch | sha1sum | cut -c1-8)"

# The source packages, fetched with apt-get source (a deb-src entry is added once).
ensure_sources() {
  local need=0
  for pkg in sqlite3 box2d bullet libsdl2 libsdl2-ttf freetype harfbuzz fribidi zlib; do
    compgen -G "$SRC/${pkg}_*.dsc" >/dev/null || need=1
  done
  [ "$need" = 0 ] && return
  if ! grep -rqs '^Types: deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "web: enabling Debian source packages (deb-src)"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo tee /etc/apt/sources.list.d/zorvane-deb-src.sources >/dev/null <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $sudo apt-get update -qq
  fi
  (cd "$SRC" && apt-get source -qq sqlite3 box2d bullet libsdl2 libsdl2-ttf freetype harfbuzz fribidi zlib >"$LOGS/sources.log" 2>&1)
}

srcdir() { compgen -G "$SRC/$1-[0-9]*" | grep -v '\.tar\.' | head -1; }

# run NAME COMMAND...: runs a step with its output in logs/NAME.log, stamping success.
step() {
  local name="$1"; shift
  [ -f "$PREFIX/.done-$name" ] && return 0
  local t0=$SECONDS rc=0
  # A subshell outside any condition, so that the first failing command stops it.
  set +e
  (set -e; "$@") >"$LOGS/$name.log" 2>&1
  rc=$?
  set -e
  if [ "$rc" != 0 ]; then
    echo "web: building $name failed; see $LOGS/$name.log" >&2
    tail -20 "$LOGS/$name.log" >&2
    return 1
  fi
  touch "$PREFIX/.done-$name"
  echo "web: $name built in $((SECONDS - t0)) s"
}

cmake_lib() {
  local name="$1" dir="$2"; shift 2
  emcmake cmake -S "$dir" -B "$BUILD/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@"
}

build_sqlite() {
  local d; d="$(srcdir sqlite3)"
  rm -rf "$BUILD/sqlite" && mkdir -p "$BUILD/sqlite" && cd "$BUILD/sqlite"
  CFLAGS="${OPT[*]} -DSQLITE_OMIT_LOAD_EXTENSION" emconfigure "$d/configure" --host=wasm32-unknown-emscripten \
    --disable-tcl --disable-threadsafe --disable-load-extension --disable-readline --disable-shared --enable-static
  # Without CROSS_BUILDING the Debian patches build the lemon parser generator as JS.
  emmake make -j"$JOBS" CROSS_BUILDING=yes libsqlite3.la
  cp .libs/libsqlite3.a "$PREFIX/lib/" && cp sqlite3.h "$PREFIX/include/"
}

# zlib's configure builds in its own folder: a copy of the source is built. Its
# names get a z_ prefix (the zconf.h it writes maps them), since FreeType carries
# a copy of zlib's inflate of its own under the same names; its message table,
# z_ already, is renamed too.
build_zlib() {
  local d; d="$(srcdir zlib)"
  rm -rf "$BUILD/zlib" && cp -r "$d" "$BUILD/zlib" && cd "$BUILD/zlib"
  CFLAGS="${OPT[*]} -Dz_errmsg=zv_zlib_errmsg" emconfigure ./configure --static --zprefix --prefix="$PREFIX"
  emmake make -j"$JOBS" libz.a
  cp libz.a "$PREFIX/lib/" && cp zlib.h zconf.h "$PREFIX/include/"
}

build_box2d() {
  local d; d="$(srcdir box2d)"
  cmake_lib box2d "$d" -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake --build "$BUILD/box2d" -j"$JOBS" && cmake --install "$BUILD/box2d"
}

build_bullet() {
  local d; d="$(srcdir bullet)"
  cmake_lib bullet "$d" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF
  cmake --build "$BUILD/bullet" -j"$JOBS" --target BulletDynamics BulletCollision LinearMath
  find "$BUILD/bullet" -name 'libBullet*.a' -exec cp {} "$PREFIX/lib/" \;
  find "$BUILD/bullet" -name 'libLinearMath.a' -exec cp {} "$PREFIX/lib/" \;
  mkdir -p "$PREFIX/include/bullet"
  (cd "$d/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
}

# SDL with our patches (web/patches/sdl2-*.patch) on a copy of its source.
build_sdl2() {
  local d="$BUILD/sdl2-src"
  rm -rf "$d" "$BUILD/sdl2" && cp -a "$(srcdir libsdl2)" "$d"
  for p in "$PATCHES"/sdl2-*.patch; do patch -d "$d" -p1 --forward <"$p"; done
  cmake_lib sdl2 "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF
  cmake --build "$BUILD/sdl2" -j"$JOBS" && cmake --install "$BUILD/sdl2"
}

build_freetype() {
  local d; d="$(srcdir freetype)"
  cmake_lib freetype "$d" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake --build "$BUILD/freetype" -j"$JOBS" && cmake --install "$BUILD/freetype"
}

# HarfBuzz's one-file build: everything in harfbuzz.cc, FreeType glue included.
build_harfbuzz() {
  local d; d="$(srcdir harfbuzz)"
  mkdir -p "$BUILD/harfbuzz" "$PREFIX/include/harfbuzz"
  em++ "${OPT[@]}" -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -I"$PREFIX/include/freetype2" -c "$d/src/harfbuzz.cc" -o "$BUILD/harfbuzz/harfbuzz.o"
  emar rcs "$PREFIX/lib/libharfbuzz.a" "$BUILD/harfbuzz/harfbuzz.o"
  cp "$d"/src/hb.h "$d"/src/hb-*.h "$PREFIX/include/harfbuzz/"
}

build_fribidi() {
  local d; d="$(srcdir fribidi)"
  rm -rf "$BUILD/fribidi" && cp -a "$d" "$BUILD/fribidi" && cd "$BUILD/fribidi"
  # Its config.sub predates the wasm32 target; SDL2's newer one knows it.
  cp "$(srcdir libsdl2)/build-scripts/config.sub" .
  CFLAGS="${OPT[*]}" emconfigure ./configure --host=wasm32-unknown-emscripten --disable-shared --enable-static \
    --disable-docs --prefix="$PREFIX"
  # The Unicode tables ship generated (lib/*.tab.i), so only the library is built.
  emmake make -C lib -j"$JOBS" && emmake make -C lib install
}

# SDL2_ttf is one C file; it goes beside SDL.h so <SDL_ttf.h> finds it ahead of
# Emscripten's own SDL 1.2 copy.
build_sdl2_ttf() {
  local d; d="$(srcdir libsdl2-ttf)"
  mkdir -p "$BUILD/sdl2_ttf"
  emcc "${OPT[@]}" -DTTF_USE_HARFBUZZ=1 -I"$PREFIX/include/SDL2" -I"$PREFIX/include/freetype2" \
    -I"$PREFIX/include/harfbuzz" -c "$d/SDL_ttf.c" -o "$BUILD/sdl2_ttf/SDL_ttf.o"
  emar rcs "$PREFIX/lib/libSDL2_ttf.a" "$BUILD/sdl2_ttf/SDL_ttf.o"
  cp "$d/SDL_ttf.h" "$PREFIX/include/SDL2/"
}

# Headers only: the same Debian packages as the native build.
link_headers() {
  local inc="$PREFIX/include"
  for h in glm nlohmann stb; do
    [ -d "/usr/include/$h" ] || { echo "missing /usr/include/$h (run scripts/install-deps.sh)"; return 1; }
    ln -sfn "/usr/include/$h" "$inc/$h"
  done
  # Emscripten's OpenAL has no extension headers; OpenAL Soft's sit beside its own.
  mkdir -p "$inc/AL"
  local em_al
  em_al="$(dirname "$(command -v emcc)")/../share/emscripten/cache/sysroot/include/AL"
  [ -d "$em_al" ] || em_al=/usr/share/emscripten/cache/sysroot/include/AL
  cp "$em_al/al.h" "$em_al/alc.h" "$inc/AL/"
  cp /usr/include/AL/alext.h /usr/include/AL/efx.h "$inc/AL/"
}

ensure_sources
t0=$SECONDS
# Independent libraries build side by side; the font stack goes in order.
pids=()
(step sqlite build_sqlite && step zlib-own-names build_zlib) & pids+=($!)
(step box2d build_box2d && step bullet build_bullet) & pids+=($!)
(step "$SDL_STEP" build_sdl2) & pids+=($!)
(step fribidi build_fribidi && step freetype build_freetype && step harfbuzz build_harfbuzz) & pids+=($!)
fail=0
for p in "${pids[@]}"; do wait "$p" || fail=1; done
[ "$fail" = 0 ] || exit 1
step sdl2_ttf build_sdl2_ttf
step headers link_headers
[ $((SECONDS - t0)) -gt 2 ] && echo "web: libraries ready in $((SECONDS - t0)) s ($PREFIX)"
exit 0
