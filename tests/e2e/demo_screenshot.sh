#!/usr/bin/env bash
# demo_screenshot.sh RUNNER HOST SCHEMA CASE: the demo's run on a virtual
# screen ends by itself with a screenshot of what came up: 0 with the window
# (CASE window), 1 with a clear message when an error box stands in its
# place (CASE damaged-database: the database file is not one).
set -euo pipefail
runner="$1" host="$2" schema="$3" case="$4"
source "$(dirname "$0")/lib.sh"

own_track_database "demo-$case" "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('116', '01', 'AB');"
if [ "$case" = damaged-database ]; then
  head -c 65536 /dev/urandom >"$work/damaged.fdb"
  sed -i "s|^Database=.*|Database=$work/damaged.fdb|" "$work/dbxconnections.ini"
  export FIREBIRD_LOCK="$work/lock"
  mkdir -p "$FIREBIRD_LOCK"
fi

status=0
XDG_CONFIG_HOME="$work/config" timeout 120 "$runner" "$host" "$work/shot.png" >"$work/out" 2>&1 || status=$?
[ "$status" -ne 124 ] || fail "the demo's run did not end: $(cat "$work/out")"
[ -s "$work/shot.png" ] || fail "no screenshot: $(cat "$work/out")"
case "$case" in
  window)
    [ "$status" -eq 0 ] || fail "exit $status with the window: $(cat "$work/out")"
    grep -qF 'ShowForm returned 0' "$work/out" || fail "the window was not closed: $(cat "$work/out")" ;;
  damaged-database)
    [ "$status" -eq 1 ] || fail "exit $status with an error box: $(cat "$work/out")"
    grep -qF 'An error message came up instead of the window' "$work/out" \
      || fail "no message about the error box: $(cat "$work/out")" ;;
esac
echo "PASS: $(tr '\n' ' ' <"$work/out")"
