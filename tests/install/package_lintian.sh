#!/usr/bin/env bash
# package_lintian.sh CPACK BUILD SCRATCH: lintian finds no error and no
# warning in the Debian package of the build tree, which carries the
# licence and the changelog where Debian keeps them and suggests the
# embedded engine's package.
set -euo pipefail
cpack="$1" build="$2" scratch="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed (scripts/install-deps installs it)"
  exit 77
fi

rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$scratch/cpack.log")"
package="$(find "$scratch" -maxdepth 1 -name 'dravik_*.deb')"
[ -n "$package" ] || fail "no package made: $(cat "$scratch/cpack.log")"

[[ "$(dpkg-deb --field "$package" Suggests)" == *firebird3.0-server-core* ]] \
  || fail "the package does not suggest firebird3.0-server-core"
dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/dravik/copyright \
  | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "the copyright file is not in the machine-readable format"

# lintian's own notes (I:, as root "running with root privileges") are
# shown, not counted.
status=0
# Its working files go into the scratch directory, which is removed.
mkdir -p "$scratch/tmp"
TMPDIR="$scratch/tmp" lintian --fail-on error,warning "$package" >"$scratch/lintian.out" 2>&1 || status=$?
cat "$scratch/lintian.out"
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (exit $status)"
echo "PASS: lintian finds no error and no warning in $(basename "$package")"
