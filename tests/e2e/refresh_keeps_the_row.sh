#!/usr/bin/env bash
# The clerk moves down to a track; meanwhile another program changes the
# table (CASE: rows-added-above adds three tracks before it, row-deleted
# deletes it). The navigator's Refresh leaves the cursor on the same line of
# the screen, on that same track (or, deleted, on the one now in its place),
# and what the clerk then types goes into that track.
set -euo pipefail
host="$1" schema="$2" build="$3" case="$4"
source "$(dirname "$0")/lib.sh"
# E2E_DESKTOP=openbox runs the same under a window manager.
source "$(dirname "$0")/window_manager.sh"
desktop="${E2E_DESKTOP:-bare}"
[ "$desktop" = openbox ] && start_window_manager

# Tracks of the years 1001 to 1400, one each.
seed=""
for year in $(seq 1001 1400); do
  seed+="insert into INV_WORD (YY, MM, INV_WORD) values ('$year', '01', 'AA');"
done
own_track_database "refresh-$case" "$schema" "$seed"

open_window_on_own_database "$host"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The grid's left edge is 16 px into the window and its first row 87 px
# down; the indicator column is 11 px wide, the rows 20 px high. The
# navigator stands 12 px into the top panel (5, 27) of the window, ten
# buttons of 30 px, Refresh the last.
indicators="11x200+$(( X + 16 ))+$(( Y + 87 ))"
refresh_x=$(( X + 5 + 12 + 285 )) refresh_y=$(( Y + 27 + 8 + 12 ))

# Down to the year 1041 at the bottom of the screen, then up to 1038, three
# lines above.
xdotool key --delay 20 $(printf 'Down %.0s' $(seq 40)) Up Up Up
sleep 0.3
before="$work/before.png"
import -window root "$before"

case "$case" in
  rows-added-above)
    echo "insert into INV_WORD (YY, MM, INV_WORD) values ('0901', '01', 'AA');
          insert into INV_WORD (YY, MM, INV_WORD) values ('0902', '01', 'AA');
          insert into INV_WORD (YY, MM, INV_WORD) values ('0903', '01', 'AA'); commit;" | sql "$database"
    edited=1038 ;;
  row-deleted)
    echo "delete from INV_WORD where YY = '1038'; commit;" | sql "$database"
    edited=1039 ;;
  *) fail "unknown case $case" ;;
esac

xdotool mousemove --sync "$refresh_x" "$refresh_y" click 1
sleep 0.5
shot="$build/e2e-refresh-$case-$desktop.png"
import -window root "$shot"
echo "screenshot: $shot"

# The arrow marks the same line as before.
/usr/bin/convert "$before" -crop "$indicators" +repage "$work/before-indicators.png"
/usr/bin/convert "$shot" -crop "$indicators" +repage "$work/after-indicators.png"
difference="$(/usr/bin/compare -metric AE "$work/before-indicators.png" "$work/after-indicators.png" null: 2>&1 || true)"
[ "$difference" = 0 ] || fail "the current row moved on the screen ($difference pixels of the indicator column differ)"

# The track column of the current row, typed over and left with Enter.
xdotool key --delay 50 End Z Z Return
edited_years() {
  echo "set heading off; select trim(YY) from INV_WORD where INV_WORD = 'ZZ';" | sql "$database" | sed '/^\s*$/d; s/\s//g' | tr '\n' ' '
}
for _ in $(seq 50); do
  [ -n "$(edited_years)" ] && break
  sleep 0.1
done
[ "$(edited_years)" = "$edited " ] || fail "the track typed went to the year(s) '$(edited_years)', not $edited"

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
