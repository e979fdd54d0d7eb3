#!/usr/bin/env bash
# hosts_against_installed_tree.sh BUILD SCRATCH GENERATOR [CFLAGS]: the build tree,
# installed under a prefix of its own (not the one it was configured with),
# puts every file under that prefix where the README says, and a host is
# built against it the two ways the ecosystem has: find_package(Dravik) with
# the imported target (linked, and loaded by the package's library path) and
# pkg-config's dravik.pc. Each host runs with no display, which the library
# reports on standard error before ShowForm returns 0. CFLAGS are the
# compiler flags the hosts need beside (the sanitizers of the library's).
set -euo pipefail
build="$1" scratch="$2" generator="$3" cflags="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
  || fail "install failed: $(cat "$scratch/install.log")"

libdir="lib/$(gcc -print-multiarch)"
for file in "$libdir/dravik/libDravik.so" "$libdir/dravik/dravik-host" include/dravik/Dravik.h \
            "$libdir/cmake/Dravik/DravikConfig.cmake" "$libdir/pkgconfig/dravik.pc" \
            share/dravik/examples/dbxconnections.ini share/dravik/examples/dbxdrivers.ini \
            share/dravik/sql/inv_word.sql share/dravik/sql/sample_rows.sql \
            share/doc/dravik/copyright share/doc/dravik/changelog.gz; do
  [ -f "$prefix/$file" ] || fail "$file is not installed: $(cd "$prefix" && find . -type f)"
done
configured="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")"
if grep -rlF "$configured/" "$prefix" --include='*.cmake' --include='*.pc'; then
  fail "the installed package files name the prefix configured ($configured), not the one installed to"
fi

# No display: ShowForm says so and returns 0, whichever way it was reached.
run_host() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" >"$scratch/run.out" 2>"$scratch/run.err" \
    || fail "$1 failed: $(cat "$scratch/run.out" "$scratch/run.err")"
  grep -qx 'ShowForm returned 0' "$scratch/run.out" || fail "$1: $(cat "$scratch/run.out" "$scratch/run.err")"
  [ -s "$scratch/run.err" ] || fail "$1 said nothing about the missing display"
  echo "ok: $(basename "$1"): $(head -1 "$scratch/run.err")"
}

cmake -S "$here/tiny_host" -B "$scratch/cmake-host" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="$cflags" \
  >"$scratch/host.log" 2>&1 && cmake --build "$scratch/cmake-host" >>"$scratch/host.log" 2>&1 \
  || fail "the host does not build with find_package(Dravik): $(cat "$scratch/host.log")"
run_host "$scratch/cmake-host/linked_host"
run_host "$scratch/cmake-host/loading_host"

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
library="$(pkg-config --variable=library dravik)"
[ "$library" = "$prefix/$libdir/dravik/libDravik.so" ] || fail "dravik.pc names the library $library"
# shellcheck disable=SC2046,SC2086
cc $cflags -o "$scratch/pc_host" "$here/tiny_host/tiny_host.c" $(pkg-config --cflags --libs dravik) 2>"$scratch/cc.log" \
  || fail "the host does not build with pkg-config: $(cat "$scratch/cc.log")"
run_host "$scratch/pc_host"
