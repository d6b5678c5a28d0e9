#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds client programs against
# the installed copy only, once through pkg-config and once as a CMake package,
# from sources copied out of the tree; then runs them, and checks the installed game.
# Usage: run_client_test.sh BUILD_DIR C_COMPILER CXX_COMPILER
set -euo pipefail
build=$1 cc=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Pipes end in a grep that reads everything: with pipefail, an early exit
# (grep -q) would fail the pipe when the writer is cut off.

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir "$work/client"
cp "$here/client.cpp" "$here/plain.c" "$here/CMakeLists.txt" "$work/client/"
cd "$work"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unset LD_LIBRARY_PATH

pc=$(find "$prefix" -name tonvox.pc)
[ -n "$pc" ] || fail "tonvox.pc not installed"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc")
cflags=$(pkg-config --cflags tonvox)
libs=$(pkg-config --libs tonvox)
libdir=$(pkg-config --variable=libdir tonvox)
case "$cflags $libs" in *"$top"*) fail "pkg-config points into the source tree: $cflags $libs" ;; esac
[ "$(pkg-config --modversion tonvox)" = 1.0.0 ] || fail "version $(pkg-config --modversion tonvox)"
readelf -d "$libdir/libTonvox.so" | grep 'Library soname: \[libTonvox.so.1\]' >/dev/null || fail "soname"

# A library built with sanitizers needs its runtime in the client as well.
san=()
if nm -D --undefined-only "$libdir/libTonvox.so" | grep ' __asan_' >/dev/null; then san+=(-fsanitize=address); fi
if nm -D --undefined-only "$libdir/libTonvox.so" | grep ' __ubsan_' >/dev/null; then san+=(-fsanitize=undefined); fi

# Each public header stands on its own.
for h in "$prefix"/include/tonvox/*.h; do
  echo "#include <tonvox/$(basename "$h")>" | "$cxx" -std=c++17 -Wall -Wextra -Werror -fsyntax-only -x c++ - $cflags \
    || fail "$(basename "$h") does not compile alone"
done
warn=(-Wall -Wextra -pedantic -Werror)
"$cc" -std=c11 "${warn[@]}" client/plain.c $cflags $libs "${san[@]}" -Wl,-rpath,"$libdir" -o plain_pc
# shellcheck disable=SC2046
"$cxx" -std=c++17 "${warn[@]}" -Wnon-virtual-dtor client/client.cpp $cflags $(pkg-config --cflags --libs sdl2) \
  $libs "${san[@]}" -Wl,-rpath,"$libdir" -o client_pc
ldd ./client_pc | grep "libTonvox.so.1 => $prefix/" >/dev/null || fail "client_pc does not use the installed library"
./plain_pc
./client_pc

sanflags="${san[*]}"
cmake -S client -B cm -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$sanflags" -DCMAKE_CXX_FLAGS="$sanflags" >/dev/null
cmake --build cm >/dev/null
./cm/tonvox_plain
./cm/tonvox_client

# The game: program, launcher and data, the program finding the installed library.
[ -x "$prefix/bin/Quillon" ] && [ -x "$prefix/bin/quillon" ] || fail "game program or launcher missing"
ldd "$prefix/bin/Quillon" | grep "libTonvox.so.1 => $prefix/" >/dev/null || fail "Quillon does not find the installed library"
data="$prefix/share/quillon/data"
[ -d "$data" ] && [ -n "$(find "$data" -type f | head -1)" ] || fail "game data missing"
[ "$(cd "$data" && find . -type f | sort)" = "$(cd "$build/data" && find . -type f | sort)" ] \
  || fail "installed data differs from the built data"
# The launcher, run with a stand-in program next to it: it prepares the run
# folder (saves, settings file, data link) and starts the program inside it.
mkdir -p fake/bin
cp "$prefix/bin/quillon" fake/bin/
ln -s "$prefix/share" fake/share
printf '#!/bin/sh\npwd; wc -c < save/fullscreen; ls data/ | head -1\n' > fake/bin/Quillon
chmod +x fake/bin/Quillon
out=$(XDG_DATA_HOME="$work/xdg" fake/bin/quillon)
[ "$(echo "$out" | sed -n 1p)" = "$work/xdg/quillon" ] || fail "launcher ran in: $out"
[ "$(echo "$out" | sed -n 2p)" = 32 ] || fail "launcher settings file: $out"
[ -n "$(echo "$out" | sed -n 3p)" ] || fail "launcher data link: $out"
echo "client test passed"
