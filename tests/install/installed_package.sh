#!/usr/bin/env bash
# installed_package.sh CPACK BUILD SCRATCH: the Debian package of the build
# tree, unpacked into a root of its own, works as a clerk's machine would use
# it. Its example settings, filled in with a database made by its own SQL
# and put beside its host program, open the window on that database: the
# host loads the library installed beside it, the window holds a connection
# of its own, and closing it makes the host print ShowForm's result 0.
set -euo pipefail
cpack="$1" build="$2" scratch="$3"
source "$(dirname "$0")/../e2e/lib.sh"
# shellcheck disable=SC1091
source "$DRAVIK_TEST_FIREBIRD/server.env"

rm -rf "$scratch"
mkdir -p "$scratch"
trap 'stop_host; rm -rf "$scratch"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$scratch/cpack.log")"
package="$(find "$scratch/package" -maxdepth 1 -name 'dravik_*.deb')"
[ -n "$package" ] || fail "no package made: $(cat "$scratch/cpack.log")"
dpkg-deb --field "$package" Package Version Architecture Depends
depends="$(dpkg-deb --field "$package" Depends)"
for needed in libqt6widgets6 qt6-qpa-plugins libfbclient2; do
  [[ "$depends" == *"$needed"* ]] || fail "the package does not depend on $needed"
done

root="$scratch/root"
dpkg -x "$package" "$root"
host="$(find "$root" -type f -name dravik-host)"
[ -n "$host" ] || fail "the package holds no dravik-host: $(dpkg-deb --contents "$package")"
host_dir="$(cd "$(dirname "$host")" && pwd -P)"
[ -f "$host_dir/libDravik.so" ] || fail "libDravik.so is not beside the host in $host_dir"
[ -f "$root/usr/include/dravik/Dravik.h" ] || fail "the package holds no public header"
shared="$root/usr/share/dravik"

database="127.0.0.1/$FB_PORT:$DRAVIK_TEST_FIREBIRD/install-$$.fdb"
{
  echo "create database '$database';"
  echo "input '$shared/sql/inv_word.sql';"
  echo "input '$shared/sql/sample_rows.sql';"
} | sql

sed -e "s|^Database=.*|Database=$database|" -e "s|^Password=.*|Password=$FB_PASSWORD|" \
  "$shared/examples/dbxconnections.ini" >"$host_dir/dbxconnections.ini"
cp "$shared/examples/dbxdrivers.ini" "$host_dir/dbxdrivers.ini"

# No per-user setting: the files beside the host are the ones read.
XDG_CONFIG_HOME="$scratch/no-config" "$host" >"$scratch/out" 2>&1 & host_pid=$!
window="$(wait_for_window dravik-host)" || fail "no window appeared: $(cat "$scratch/out")"
[ -n "$window" ] || fail "no window appeared: $(cat "$scratch/out")"
sleep 0.3

grep -qF " $host_dir/libDravik.so" "/proc/$host_pid/maps" \
  || fail "the host did not load the library beside it: $(grep -F libDravik.so "/proc/$host_pid/maps")"
attachments="$(echo "set heading off; select count(*) from mon\$attachments where mon\$remote_pid = $host_pid;" \
  | sql "$database" | tr -d '[:space:]')"
[ "$attachments" = 1 ] || fail "the window holds $attachments connections to the database, not 1"

xdotool windowfocus --sync "$window" key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$scratch/out")"
grep -qx 'ShowForm returned 0' "$scratch/out" || fail "unexpected output: $(cat "$scratch/out")"
echo "PASS: $(cat "$scratch/out")"
