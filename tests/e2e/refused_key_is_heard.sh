#!/usr/bin/env bash
# A character the cell editor refuses rings the X bell, once a key, and
# nothing else changes: the row is saved with what fitted. Keys that are
# taken ring nothing. CASE:
#   column-full  a fifth digit of the year, a third letter of the track;
#   encoding     a letter the display encoding (code page 950) cannot hold.
set -euo pipefail
host="$1" schema="$2" build="$3" watch="$4" case="$5"
source "$(dirname "$0")/lib.sh"

own_track_database refused_"$case" "$schema" ""
"$watch" >"$work/bells" 2>&1 & watch_pid=$!
at_exit 'kill "$watch_pid" 2>/dev/null || true; wait "$watch_pid" 2>/dev/null || true'
for _ in $(seq 100); do
  grep -q watching "$work/bells" && break
  sleep 0.05
done
grep -q watching "$work/bells" || fail "the bell watch did not start: $(cat "$work/bells")"

# A French keyboard has é on a key of its own: xdotool need not map one for
# the moment, which the window could read after the mapping was undone.
[ "$case" = encoding ] && setxkbmap fr
open_window_on_own_database "$host"
case "$case" in
  column-full)
    keys=(2 0 2 7 0 Return 0 1 Return a b c Return) bells=2 ;;
  encoding)
    keys=(2 0 2 7 Return 0 1 Return a eacute b Return) bells=1 ;;
  *) fail "unknown case: $case" ;;
esac
xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 "${keys[@]}"
for _ in $(seq 50); do
  [ "$(rows)" = "2027/01/AB " ] && break
  sleep 0.1
done
[ "$(rows)" = "2027/01/AB " ] || fail "the table holds: $(rows)"
heard="$(grep -c '^bell$' "$work/bells" || true)"
[ "$heard" -eq "$bells" ] || fail "the bell rang $heard times, not $bells"
echo "the bell rang $heard times"

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
echo "PASS"
