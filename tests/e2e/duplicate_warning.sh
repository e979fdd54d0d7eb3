#!/usr/bin/env bash
# Enter in the track column of a row whose year, month and track already
# stand in the table brings up the warning; once it is dismissed the cursor
# is still in that cell, so the track can be corrected and saved.
set -euo pipefail
host="$1" schema="$2" build="$3"
source "$(dirname "$0")/lib.sh"

own_track_database duplicate "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"

open_window_on_own_database "$host"

# The same track again, typed in lower case.
xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 1 1 4 Return 1 2 Return z z Return
warning=""
for _ in $(seq 50); do
  warning="$(xdotool search --onlyvisible --name '^Warning$' 2>/dev/null | head -1)" && [ -n "$warning" ] && break
  sleep 0.1
done
[ -n "$warning" ] || fail "no warning appeared"
shot="$build/e2e-duplicate-warning.png"
import -window root "$shot"
echo "screenshot: $shot"
[ "$(rows)" = "114/12/ZZ " ] || fail "the duplicate reached the table: $(rows)"

# The warning has the focus: Enter, once the clerk has seen it, dismisses
# it. Then the track is corrected where the cursor still is.
read_the_box
xdotool key Return
sleep 0.3
xdotool windowfocus --sync "$window"
xdotool key --delay 5 BackSpace BackSpace Y Y Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 2 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/YY 114/12/ZZ " ] || fail "the table holds: $(rows)"
xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
echo "PASS"
