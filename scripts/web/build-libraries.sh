#!/usr/bin/env bash
# Builds the libraries the browser build links (zlib, libpng, FreeType, SDL2, SDL2_ttf,
# SDL2_image, Box2D, SQLite) from Debian's source packages with emscripten, once, into
# build/web-libs/prefix. A library is built again only when its source version or this script
# changes. Usage: scripts/web/build-libraries.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD/build/web-libs"
prefix="$root/prefix"
jobs="${1:-$(nproc)}"
mkdir -p "$root/src" "$root/build" "$prefix"
# Raise when a library's build options below change: every library is then built again.
recipe=1
toolchain="$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake"
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# apt-get source needs a deb-src entry; add one beside Debian's own entries when there is none.
ensure_deb_src() {
  if grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return
  fi
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo[@]}" tee /etc/apt/sources.list.d/parking-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/parking-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -q
}

# The unpacked source folder of a Debian source package, fetched when missing.
fetch() {
  local package="$1" version dir
  version="$(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | head -1)"
  [ -n "$version" ] || { echo "error: no source package $package (apt-get update?)" >&2; exit 1; }
  dir="$(find "$root/src/$package" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)"
  if [ -z "$dir" ] || [ "$(cat "$root/src/$package.version" 2>/dev/null)" != "$version" ]; then
    rm -rf "$root/src/$package"
    mkdir -p "$root/src/$package"
    (cd "$root/src/$package" && apt-get source -q "$package=$version" >../"$package".log 2>&1) ||
      { cat "$root/src/$package.log" >&2; exit 1; }
    echo "$version" >"$root/src/$package.version"
    dir="$(find "$root/src/$package" -mindepth 1 -maxdepth 1 -type d | head -1)"
  fi
  echo "$dir"
}

# Whether PACKAGE is built from its current source with the current recipe.
up_to_date() {
  local package="$1"
  local want
  want="$(cat "$root/src/$package.version" 2>/dev/null) $recipe"
  [ "$(cat "$prefix/.$package.built" 2>/dev/null)" = "$want" ]
}

built() {
  echo "$(cat "$root/src/$1.version") $recipe" >"$prefix/.$1.built"
}

cmake_build() {
  local package="$1" src="$2"
  shift 2
  local out="$root/build/$package"
  rm -rf "$out"
  echo "-- $package"
  emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$out.log" 2>&1 || { tail -30 "$out.log" >&2; exit 1; }
  cmake --build "$out" -j "$jobs" >>"$out.log" 2>&1 || { tail -30 "$out.log" >&2; exit 1; }
  cmake --install "$out" >>"$out.log" 2>&1 || { tail -30 "$out.log" >&2; exit 1; }
  built "$package"
}

ensure_deb_src
start=$(date +%s)

# zlib's CMake file lists a Windows resource Debian's source leaves out: its sources are few,
# compiled here directly.
src="$(fetch zlib)"
if ! up_to_date zlib; then
  echo "-- zlib"
  out="$root/build/zlib"
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$src/$f.c" -o "$out/$f.o" || exit 1
  done
  emar rcs "$prefix/lib/libz.a" "$out"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  built zlib
fi

src="$(fetch libpng1.6)"
up_to_date libpng1.6 || cmake_build libpng1.6 "$src" -DPNG_SHARED=OFF -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_FRAMEWORK=OFF -DZLIB_ROOT="$prefix" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=

src="$(fetch freetype)"
up_to_date freetype || cmake_build freetype "$src" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

src="$(fetch libsdl2)"
# No threads: the page is served without the cross-origin isolation shared memory needs.
up_to_date libsdl2 || cmake_build libsdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

src="$(fetch libsdl2-ttf)"
up_to_date libsdl2-ttf || cmake_build libsdl2-ttf "$src" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

src="$(fetch libsdl2-image)"
up_to_date libsdl2-image || cmake_build libsdl2-image "$src" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DPNG_LIBRARY="$prefix/lib/libpng16.a" \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include"

src="$(fetch box2d)"
up_to_date box2d || cmake_build box2d "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF \
  -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# SQLite's source tree makes its one-file amalgamation with tclsh; that file is compiled alone.
src="$(fetch sqlite3)"
if ! up_to_date sqlite3; then
  echo "-- sqlite3"
  out="$root/build/sqlite3"
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$src/configure" --disable-tcl >"$out.log" 2>&1 && make sqlite3.c >>"$out.log" 2>&1) ||
    { tail -30 "$out.log" >&2; exit 1; }
  emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 >>"$out.log" 2>&1
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$out/sqlite3.h" "$prefix/include/"
  built sqlite3
fi

# pkg-config files for the two SDL libraries, whose builds for emscripten install none; the
# static archives name what they pull in.
write_pc() {
  cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
Name: $1
Description: $1 for the browser build
Version: $2
Requires: sdl2
Cflags: -I\${prefix}/include/SDL2
Libs: -L\${prefix}/lib $3
PC
}
write_pc SDL2_ttf "$(cat "$root/src/libsdl2-ttf.version")" "-lSDL2_ttf -lfreetype -lpng16 -lz"
write_pc SDL2_image "$(cat "$root/src/libsdl2-image.version")" "-lSDL2_image -lpng16 -lz"

# Debian's header-only JSON libraries, seen from the cache (not through /usr/include, which
# would bring the system's C headers into the browser build).
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
ln -sfn /usr/include/rapidjson "$prefix/include/rapidjson"

echo "Libraries ready in $prefix ($(($(date +%s) - start)) s)"
