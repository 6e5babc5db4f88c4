#!/usr/bin/env bash
# The game in a browser, built with Debian's own toolchain and nothing fetched from elsewhere.
#
#   bash scripts/web.sh          install the tools, build the libraries once, build the game
#   bash scripts/web.sh deps     only the tools and the libraries
#   bash scripts/web.sh serve    build, then serve the page at a local address it prints
#   bash scripts/web.sh test     build, run the suite under node and the browser test
#   bash scripts/web.sh ci       the same, printing each step's wall time
#
# Debian's emscripten ships no port sources (its cache is frozen), so SDL2, Bullet, SQLite and the
# header libraries are built here from Debian's own source packages, fetched from the mirror apt
# already uses. They are built once into ~/.cache/trayek-web/<key>, the key naming their versions
# and the compiler's, and reused by every later run on the same machine.
set -euo pipefail

SELF=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
ROOT=$(dirname "$(dirname "$SELF")")
COMMAND=${1:-build}
JOBS=${TRAYEK_WEB_JOBS:-6}
BUILD_DIR=${TRAYEK_WEB_BUILD:-$ROOT/build/web}
CACHE_ROOT=${TRAYEK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/trayek-web}
EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# Debian's node 20 refuses emscripten's fetch-based loader and cannot find the modules emscripten
# itself requires without this path.
export NODE_PATH=/usr/share/nodejs
# Debian's own node (18) runs the build's wasm tail calls only behind a flag.
NODE_FLAGS=(--no-experimental-fetch --experimental-wasm-return_call)
# Tests that cannot run under node: a desktop window, child processes, an audio device, the
# machine's own memory size, the end-to-end drives (minutes each under node; the browser test
# drives the page instead).
NODE_SKIP_LABELS='window|process|audio|host|e2e'

# emcc's clang goes through ccache, its cache kept beside the libraries: a rebuild of the same
# sources on this machine compiles only what changed.
export EM_COMPILER_WRAPPER=ccache
export CCACHE_DIR=${TRAYEK_WEB_CCACHE:-$CACHE_ROOT/ccache}
# Paths inside the clone count relative to it: a fresh clone elsewhere hits the same entries.
export CCACHE_BASEDIR=$ROOT
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-3G}

say() { printf 'web: %s\n' "$*"; }

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

install_tools() {
  local want=(emscripten chromium python3 dpkg-dev cmake ninja-build pkg-config build-essential
              tcl8.6 googletest gzip fonts-dejavu-core ccache clang-format)
  local missing=()
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    say "installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"
  fi
}

# Source package -> a binary package built from it, whose candidate version names the source.
SOURCES=(libsdl2:libsdl2-dev bullet:libbullet-dev sqlite3:libsqlite3-dev fmtlib:libfmt-dev
         nlohmann-json3:nlohmann-json3-dev glm:libglm-dev cli11:libcli11-dev libstb:libstb-dev
         googletest:googletest)

versions() {
  local entry
  for entry in "${SOURCES[@]}"; do
    printf '%s %s\n' "${entry%%:*}" "$(apt-cache policy "${entry#*:}" | awk '/Candidate:/ {print $2}')"
  done
  printf 'emscripten %s\n' "$(dpkg-query -W -f='${Version}' emscripten)"
  # The recipe below is part of the key: a change to how the libraries are built rebuilds them.
  printf 'recipe %s\n' "$(sed -n '/^build_deps()/,/^}/p' "$SELF" | sha1sum | cut -c1-12)"
}

# A deb-src entry for the mirror the machine's apt already uses, present only while fetching.
with_source_entry() {
  local list=/etc/apt/sources.list.d/trayek-web-src.sources uri
  uri=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  if [ -z "$uri" ]; then
    uri=$(awk '$1 == "deb" {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' \
      /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "web: cannot tell which Debian mirror apt uses" >&2; exit 1; }
  local suite
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf 'Types: deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$suite" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg |
    as_root tee "$list" >/dev/null
  trap 'as_root rm -f '"$list"'; as_root apt-get update -qq || true' EXIT
  as_root apt-get update -qq
  "$@"
  as_root rm -f "$list"
  trap - EXIT
  as_root apt-get update -qq || true
}

fetch_sources() {
  local dir=$1 entry names=()
  for entry in "${SOURCES[@]}"; do
    [ "${entry%%:*}" = googletest ] || names+=("${entry%%:*}")
  done
  mkdir -p "$dir"
  (cd "$dir" && apt-get source -qq --only-source "${names[@]}" 2>&1 | grep -v '^W: ' || true)
  for entry in "${names[@]}"; do
    ls -d "$dir/$entry"-*/ >/dev/null 2>&1 || { echo "web: no source for $entry" >&2; exit 1; }
  done
}

cmake_web() { # <source> <build> [cmake args...]
  local src=$1 bld=$2
  shift 2
  cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$bld.log" 2>&1 ||
    { tail -30 "$bld.log"; exit 1; }
  cmake --build "$bld" -j "$JOBS" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
  cmake --install "$bld" >>"$bld.log" 2>&1 || { tail -30 "$bld.log"; exit 1; }
}

build_deps() {
  local src=$WORK/src b=$WORK/build
  mkdir -p "$b" "$PREFIX/include" "$PREFIX/lib"
  say "SDL2"
  cmake_web "$(ls -d "$src"/libsdl2-*/)" "$b/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  say "Bullet"
  cmake_web "$(ls -d "$src"/bullet-*/)" "$b/bullet" -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF
  say "fmt"
  cmake_web "$(ls -d "$src"/fmtlib-*/)" "$b/fmt" -DFMT_TEST=OFF -DFMT_DOC=OFF
  say "nlohmann-json"
  cmake_web "$(ls -d "$src"/nlohmann-json3-*/)" "$b/json" -DJSON_BuildTests=OFF
  say "CLI11"
  cmake_web "$(ls -d "$src"/cli11-*/)" "$b/cli11" -DCLI11_BUILD_TESTS=OFF \
    -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
  say "GoogleTest"
  cmake_web /usr/src/googletest "$b/gtest" -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON

  # GLM's release installs nothing; its headers and a small package file are all it needs.
  say "GLM"
  cp -r "$(ls -d "$src"/glm-*/)/glm" "$PREFIX/include/"
  mkdir -p "$PREFIX/lib/cmake/glm"
  cat >"$PREFIX/lib/cmake/glm/glmConfig.cmake" <<'EOF'
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
EOF

  say "stb"
  mkdir -p "$PREFIX/include/stb"
  cp "$(ls -d "$src"/libstb-*/)"/stb_*.h "$PREFIX/include/stb/"

  # Debian's SQLite source is the full tree; its amalgamation is generated natively (tclsh), then
  # compiled for the web without threads and without loadable extensions.
  say "SQLite"
  local sq
  sq=$(ls -d "$src"/sqlite3-*/)
  mkdir -p "$b/sqlite-host"
  (cd "$b/sqlite-host" && "$sq/configure" --disable-tcl >/dev/null 2>&1 &&
    make -j "$JOBS" sqlite3.c >/dev/null 2>&1) || { echo "web: SQLite amalgamation failed" >&2; exit 1; }
  emcc -O2 -c "$b/sqlite-host/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0
  emar rcs "$PREFIX/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite-host/sqlite3.h" "$sq/src/sqlite3ext.h" "$PREFIX/include/" 2>/dev/null ||
    cp "$b/sqlite-host/sqlite3.h" "$PREFIX/include/"
}

deps() {
  install_tools
  local key
  key=$(versions | sha1sum | cut -c1-16)
  PREFIX=$CACHE_ROOT/$key
  if [ -f "$PREFIX/.complete" ]; then
    say "libraries cached in $PREFIX"
    return
  fi
  say "building the libraries into $PREFIX"
  WORK=$(mktemp -d "$CACHE_ROOT/work.XXXXXX" 2>/dev/null || { mkdir -p "$CACHE_ROOT"; mktemp -d "$CACHE_ROOT/work.XXXXXX"; })
  rm -rf "$PREFIX"
  with_source_entry fetch_sources "$WORK/src"
  build_deps
  versions >"$PREFIX/VERSIONS"
  rm -rf "$WORK"
  touch "$PREFIX/.complete"
  say "libraries ready"
}

configure_game() {
  local tests=$1
  # The host's own bullet.pc must not be found: only the prefix's packages count.
  export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig
  # Built for size (-Os; the page's own link shrinks further with -Oz): the page is a download.
  if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] || ! grep -q "CMAKE_PREFIX_PATH:.*=$PREFIX\$" "$BUILD_DIR/CMakeCache.txt" ||
     ! grep -q "TRAYEK_TESTS:BOOL=$tests\$" "$BUILD_DIR/CMakeCache.txt" ||
     ! grep -q "CMAKE_BUILD_TYPE:STRING=MinSizeRel\$" "$BUILD_DIR/CMakeCache.txt"; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)$(printf ';%s' "${NODE_FLAGS[@]}")" \
      -DTRAYEK_BENCH=OFF -DTRAYEK_PCH=OFF -DTRAYEK_TESTS="$tests" >"$BUILD_DIR.configure.log" 2>&1 ||
      { tail -40 "$BUILD_DIR.configure.log"; exit 1; }
  fi
}

page_weights() {
  local page=$BUILD_DIR/page f
  for f in index.wasm index.data index.js index.html; do
    [ -f "$page/$f" ] || continue
    printf 'web: %-11s %9d bytes, %9d gzipped\n' "$f" "$(stat -c %s "$page/$f")" \
      "$(gzip -9 -c "$page/$f" | wc -c)"
  done
}

build_game() {
  local tests=${1:-OFF}
  deps
  mkdir -p "$(dirname "$BUILD_DIR")"
  configure_game "$tests"
  say "building the page in $BUILD_DIR/page"
  local targets=(trayek_web)
  [ "$tests" = ON ] && targets=(all)
  cmake --build "$BUILD_DIR" -j "$JOBS" --target "${targets[@]}"
  page_weights
}

node_suite() {
  say "the suite under node, without the labels $NODE_SKIP_LABELS"
  (cd "$BUILD_DIR" && ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    ctest -j "$JOBS" --output-on-failure -LE "$NODE_SKIP_LABELS" --timeout 900)
}

browser_test() {
  say "the page in headless Chromium"
  python3 "$ROOT/tests/web/browser_test.py" "$BUILD_DIR/page"
}

# Wall time of each step, for CI's time budget.
timed() { # <name> <command...>
  local start=$SECONDS name=$1
  shift
  "$@"
  say "step $name took $((SECONDS - start)) s"
}

case "$COMMAND" in
  deps) deps ;;
  build) build_game OFF ;;
  serve)
    build_game OFF
    exec python3 "$ROOT/tests/web/serve.py" "$BUILD_DIR/page" "${TRAYEK_WEB_PORT:-8080}"
    ;;
  test)
    build_game ON
    node_suite
    browser_test
    ;;
  ci)
    timed deps deps
    timed build build_game ON
    timed "node suite" node_suite
    timed "browser test" browser_test
    ;;
  *) echo "usage: bash scripts/web.sh [build|deps|serve|test|ci]" >&2; exit 2 ;;
esac
