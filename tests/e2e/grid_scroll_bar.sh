#!/usr/bin/env bash
# The grid's scroll bar over 250 tracks is the skin's: Ctrl+End takes its
# thumb to the bottom of the track, and dragging the thumb back up with the
# mouse shows the first tracks again, which the clerk can then click and
# change. PICTURE is the shown skin's scroll bar picture (Ember's).
set -euo pipefail
host="$1" schema="$2" build="$3" picture="$4"
source "$(dirname "$0")/lib.sh"
# E2E_DESKTOP=openbox runs the same under a window manager.
source "$(dirname "$0")/window_manager.sh"
desktop="${E2E_DESKTOP:-bare}"
[ "$desktop" = openbox ] && start_window_manager

seed=""
for record in $(seq 0 249); do
  seed+="insert into INV_WORD (YY, MM, INV_WORD) values ('$(( 1801 + record ))', '01', 'AA');"
done
own_track_database scroll-bar "$schema" "$seed"

open_window_on_own_database "$host"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The vertical scroll bar stands inside the grid's right edge, 16 px wide,
# from under the grid's top edge (67 px down the window) to above its bottom
# edge: a 16 px arrow button at each end, the track between them.
bar_x=$(( X + 308 )) track_top=$(( Y + 83 )) track_bottom=$(( Y + 302 ))

# colour FILE X Y: the pixel's colour as RRGGBB.
colour() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
thumb="$(colour "$picture" 88 8)" track="$(colour "$picture" 72 8)"
[ "$thumb" != "$track" ] || fail "the skin's thumb and track look alike"

shot="$work/shot.png"
# expect_thumb WHERE: the thumb is at the top or bottom of the track, the
# track showing at the other end.
expect_thumb() {
  import -window root "$shot"
  local at_top="$(colour "$shot" "$bar_x" $(( track_top + 2 )))" at_bottom="$(colour "$shot" "$bar_x" $(( track_bottom - 2 )))"
  case "$1" in
    top) [ "$at_top" = "$thumb" ] && [ "$at_bottom" = "$track" ] ;;
    bottom) [ "$at_top" = "$track" ] && [ "$at_bottom" = "$thumb" ] ;;
  esac || fail "the thumb is not at the $1 (top $at_top, bottom $at_bottom; thumb $thumb, track $track)"
}

expect_thumb top
xdotool key ctrl+End
sleep 0.3
expect_thumb bottom
cp "$shot" "$build/e2e-grid-scroll-bar-$desktop.png"
echo "screenshot: $build/e2e-grid-scroll-bar-$desktop.png"

# The thumb dragged back to the top of the track.
xdotool mousemove --sync "$bar_x" $(( track_bottom - 3 )) mousedown 1 \
  mousemove --sync "$bar_x" $(( (track_top + track_bottom) / 2 )) \
  mousemove --sync "$bar_x" $(( track_top - 20 )) mouseup 1
sleep 0.3
expect_thumb top

# The first row on screen is the first track: clicked in its track column,
# typed over and left with Enter, it is saved.
xdotool mousemove --sync $(( X + 27 + 39 + 43 + 25 )) $(( Y + 87 + 10 )) click 1
xdotool key --delay 50 Z Z Return
for _ in $(seq 50); do
  [[ "$(rows)" == 1801/01/ZZ* ]] && break
  sleep 0.1
done
[[ "$(rows)" == "1801/01/ZZ 1802/01/AA "* ]] || fail "the table begins: $(rows | cut -c1-60)"

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
