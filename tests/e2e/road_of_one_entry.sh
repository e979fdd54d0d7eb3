#!/usr/bin/env bash
# The road of one entry with real keystrokes: in the appended last row the
# user types a year, Enter, a month, Enter, two letters, Enter; the row is in
# the table at once and the cursor waits in the first column of a new row, so
# the next entry follows straight on. A row still being typed when the window
# closes leaves nothing in the table.
set -euo pipefail
host="$1" schema="$2" build="$3"
source "$(dirname "$0")/lib.sh"

own_track_database road "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"

open_window_on_own_database "$host"

# To the appended row after the last one, then two entries typed in a burst.
xdotool key --delay 50 ctrl+End Down
# One xdotool call, so the keys arrive as a burst; "type" would read the
# rest of its arguments as text, and types "\n" as Linefeed, not Return.
xdotool key --delay 5 1 1 5 Return 0 1 Return A B Return 1 1 6 Return 0 2 Return C D Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 3 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ 115/01/AB 116/02/CD " ] || fail "the table holds: $(rows)"

# A third row, half typed, then the window is closed.
xdotool key --delay 5 1 1 7 Return 0 3
sleep 0.3
shot="$build/e2e-road-of-one-entry.png"
import -window root "$shot"
echo "screenshot: $shot"
xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
[ "$(rows)" = "114/12/ZZ 115/01/AB 116/02/CD " ] || fail "after closing the table holds: $(rows)"
echo "PASS"
