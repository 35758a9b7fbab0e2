#!/bin/sh
# Cross-builds a static libarchive, with static liblzma and libbz2 and mingw's own zlib, for the
# Windows build, from Debian's source packages of the very versions the Linux program runs with,
# so both sides read archives alike. Debian has no libarchive for mingw.
#   cmake/libarchive-mingw.sh WORKDIR [JOBS]
# Leaves WORKDIR/prefix/{include,lib,licences}; a finished prefix is kept and not built again.
# Needs the packages of `scripts/install-deps windows`, and the network for `apt-get source`.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
W=$(mkdir -p "$1" && cd "$1" && pwd)
J=${2:-4}
PFX="$W/prefix"
if [ -f "$PFX/lib/libarchive.a" ]; then
  exit 0
fi
"$HERE/../scripts/install-deps" --check windows
SRC="$W/src"
B="$W/build"
HOST=x86_64-w64-mingw32
CC=$HOST-gcc-posix
AR=$HOST-ar
MINGW_SYSROOT=/usr/$HOST

# The versions of the libraries the Linux build runs with: libarchive's shared library and the
# two it reads these formats' compression with; the source package's version, without a
# binary-only rebuild's suffix.
version() {
  dpkg-query -W -f='${source:Version}' "$1:$(dpkg --print-architecture)" || {
    echo "$1 is not installed: the Windows build takes its version from it" >&2
    exit 1
  }
}
LA_VERSION=$(version libarchive13)
XZ_VERSION=$(version liblzma5)
BZ_VERSION=$(version libbz2-1.0)

# Debian's sources through lists private to WORKDIR, made from the machine's own; one package a
# call, so that one missing does not stop the others from being fetched. A fetch that failed is
# done again next time.
if [ ! -d "$SRC" ]; then
  "$HERE/deb-src-lists.sh" /etc/apt "$W/sources"
  : > "$W/no-sources.list"
  rm -rf "$W/lists" "$SRC.part"
  mkdir -p "$W/lists/partial" "$SRC.part"
  APTO="-o Dir::Etc::SourceList=$W/no-sources.list -o Dir::Etc::SourceParts=$W/sources -o Dir::State::Lists=$W/lists"
  apt-get $APTO update -qq
  for p in libarchive=$LA_VERSION xz-utils=$XZ_VERSION bzip2=$BZ_VERSION; do
    (cd "$SRC.part" && apt-get $APTO source -qq "$p")
  done
  mv "$SRC.part" "$SRC"
fi
LA=$(ls -d "$SRC"/libarchive-[0-9]*/ | head -1); LA=${LA%/}
XZ=$(ls -d "$SRC"/xz-utils-[0-9]*/ | head -1); XZ=${XZ%/}
BZ=$(ls -d "$SRC"/bzip2-[0-9]*/ | head -1); BZ=${BZ%/}

rm -rf "$B" "$PFX.part"; mkdir -p "$B" "$PFX.part/include" "$PFX.part/lib" "$PFX.part/licences"
P="$PFX.part"

TC="$W/toolchain.cmake"
cat > "$TC" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   $HOST-gcc-posix)
set(CMAKE_CXX_COMPILER $HOST-g++-posix)
set(CMAKE_RC_COMPILER  $HOST-windres)
set(CMAKE_FIND_ROOT_PATH $MINGW_SYSROOT $P)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# liblzma, the library alone.
cmake -S "$XZ" -B "$B/xz" -DCMAKE_TOOLCHAIN_FILE="$TC" -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF > "$B/xz.log"
cmake --build "$B/xz" --target liblzma -j"$J" >> "$B/xz.log"
cp "$B/xz/liblzma.a" "$P/lib/"
cp -r "$XZ/src/liblzma/api/lzma.h" "$XZ/src/liblzma/api/lzma" "$P/include/"

# libbz2: seven files; Debian's bzlib.h exports its functions unless BZ_IMPORT says otherwise.
mkdir -p "$B/bz2"
for f in blocksort huffman crctable randtable compress decompress bzlib; do
  $CC -O2 -c "$BZ/$f.c" -o "$B/bz2/$f.o"
done
$AR rcs "$P/lib/libbz2.a" "$B"/bz2/*.o
cp "$BZ/bzlib.h" "$P/include/"

# libarchive. Cross-compiling, CMake 3.25 crashes on the ZLIB_WINAPI try_run unless both of its
# results are preset, and without POSIX_REGEX_LIB=NONE the configure looks for libgcc and stops.
cmake -S "$LA" -B "$B/la" -DCMAKE_TOOLCHAIN_FILE="$TC" -DCMAKE_BUILD_TYPE=Release \
  -DENABLE_TEST=OFF -DENABLE_TAR=OFF -DENABLE_CPIO=OFF -DENABLE_CAT=OFF \
  -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_NETTLE=OFF -DENABLE_CNG=OFF \
  -DENABLE_LIBXML2=OFF -DENABLE_EXPAT=OFF -DENABLE_ACL=OFF -DENABLE_XATTR=OFF \
  -DENABLE_ICONV=OFF -DENABLE_LZ4=OFF -DENABLE_ZSTD=OFF -DENABLE_LIBB2=OFF \
  -DENABLE_LZO=OFF -DENABLE_PCREPOSIX=OFF -DENABLE_LIBGCC=OFF -DPOSIX_REGEX_LIB=NONE \
  -DENABLE_WERROR=OFF \
  -DENABLE_ZLIB=ON -DZLIB_INCLUDE_DIR="$MINGW_SYSROOT/include" \
  -DZLIB_LIBRARY="$MINGW_SYSROOT/lib/libz.a" \
  -DZLIB_WINAPI_EXITCODE=1 -DZLIB_WINAPI_EXITCODE__TRYRUN_OUTPUT= \
  -DENABLE_LZMA=ON -DLIBLZMA_INCLUDE_DIR="$P/include" -DLIBLZMA_LIBRARY="$P/lib/liblzma.a" \
  -DENABLE_BZip2=ON -DBZIP2_INCLUDE_DIR="$P/include" -DBZIP2_LIBRARIES="$P/lib/libbz2.a" \
  -DBZIP2_LIBRARY_RELEASE="$P/lib/libbz2.a" > "$B/la.log"
cmake --build "$B/la" --target archive_static -j"$J" >> "$B/la.log"
cp "$B/la/libarchive/libarchive_static.a" "$P/lib/libarchive.a"
cp "$LA/libarchive/archive.h" "$LA/libarchive/archive_entry.h" "$P/include/"

# The notices the program's zip must carry.
cp "$LA/COPYING" "$P/licences/libarchive.txt"
cp "$BZ/LICENSE" "$P/licences/bzip2.txt"
cp "$XZ/COPYING" "$P/licences/xz.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$P/licences/zlib.txt"
mv "$P" "$PFX"
