#!/usr/bin/env bash
# The skinned frame of the real window with the real mouse and keys, on a
# bare X server (DESKTOP none) or under a window manager (openbox), which
# then does the moving and resizing. CASE:
#   move      dragging the caption bar moves the window; double-clicking it
#             maximises and restores
#   resize    dragging a corner and an edge resizes the window, and the
#             status line, side panel and grid follow
#   rollup    a rolled-up window takes no keys: typed rows reach neither the
#             grid nor the table; rolled down, the cursor is back in the new
#             row and the next row typed is saved
#   maximised a maximised window rolled up and down again is still maximised
#   close     a window rolled up through the system menu closes with Alt+F4
set -euo pipefail
host="$1" schema="$2" build="$3" desktop="$4" case="$5"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

[ "$desktop" = openbox ] && start_window_manager
own_track_database "frame-$case" "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"
open_window_on_own_database "$host"
focus_window "$window"

shot="$build/e2e-frame-$desktop-$case.png"
screenshot() {
  import -window root "$shot"
  echo "screenshot: $shot"
}

# X Y WIDTH HEIGHT of the window, as the X server has it.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "$X $Y $WIDTH $HEIGHT"
}
# wait_for_geometry "X Y WIDTH HEIGHT": fails unless the window gets there.
wait_for_geometry() {
  for _ in $(seq 50); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the window is at $(geometry), expected $1"
}
read -r x y w h < <(geometry)
echo "window at $x,$y size ${w}x$h"

# The Ember frame: a 4 px border, a 22 px caption bar, 18 px buttons 2 px
# apart and 4 px in from the caption bar's ends. Places relative to the
# window's top-left corner.
caption_y=15
close_x() { echo $(( $1 - 8 - 9 )); }
maximize_x() { echo $(( $1 - 8 - 18 - 2 - 9 )); }
rollup_x() { echo $(( $1 - 8 - 3 * 18 - 3 * 2 - 9 )); }
sysmenu_x=17

# (mousemove --sync waits until the pointer moves, which it does not when
# it is already there: the events are in order without it.)
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }
double_click_at() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; }
# drag FROM_X FROM_Y DX DY: presses, moves in steps as a hand does, releases.
# A hand rests a moment after pressing; the pause also lets a window manager
# that was asked to take the drag over start from the pressed point, not
# from a step the pointer made before it looked (a loaded machine is slow).
drag() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep 0.3
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $(( $1 + $3 * step / 8 )) $(( $2 + $4 * step / 8 ))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 0.3
}

case "$case" in
  move)
    drag $(( x + w / 2 )) $(( y + caption_y )) 80 50
    read -r mx my mw mh < <(geometry)
    screenshot
    if [ "$desktop" = none ]; then
      [ "$mx $my" = "$(( x + 80 )) $(( y + 50 ))" ] || fail "moved to $mx,$my, expected $(( x + 80 )),$(( y + 50 ))"
    else
      # The window manager moves the window on from where the drag was
      # told from a click: the first step of the drag.
      (( mx >= x + 80 - 10 && mx <= x + 80 && my >= y + 50 - 6 && my <= y + 50 )) \
        || fail "moved to $mx,$my, expected about $(( x + 80 )),$(( y + 50 ))"
    fi
    [ "$mw $mh" = "$w $h" ] || fail "the move resized the window to ${mw}x$mh"
    double_click_at $(( mx + w / 2 )) $(( my + caption_y ))
    wait_for_geometry "0 0 1024 768"
    double_click_at 512 "$caption_y"
    wait_for_geometry "$mx $my $w $h"
    ;;
  resize)
    # The status line's colour near its right end, and the side panel's.
    status="$(pixel $(( x + w - 30 )) $(( y + h - 4 - 10 )))"
    side="$(pixel $(( x + w - 4 - 5 )) $(( y + h / 2 )))"
    drag $(( x + w - 1 )) $(( y + h - 1 )) 120 80
    wait_for_geometry "$x $y $(( w + 120 )) $(( h + 80 ))"
    drag "$x" $(( y + h / 2 )) -60 0
    wait_for_geometry "$(( x - 60 )) $y $(( w + 180 )) $(( h + 80 ))"
    read -r nx ny nw nh < <(geometry)
    sleep 0.3
    screenshot
    [ "$(pixel $(( nx + nw - 30 )) $(( ny + nh - 4 - 10 )))" = "$status" ] || fail "the status line is not at the bottom"
    [ "$(pixel $(( nx + nw - 4 - 5 )) $(( ny + nh / 2 )))" = "$side" ] || fail "the right panel is not at the right"
    # Where the status line was is now the grid's.
    [ "$(pixel $(( x + w - 30 )) $(( y + h - 4 - 10 )))" != "$status" ] || fail "the grid did not grow"
    ;;
  rollup)
    # To the new row after the last one, then roll up.
    xdotool key --delay 50 ctrl+End Down
    click_at $(( x + $(rollup_x "$w") )) $(( y + caption_y ))
    wait_for_geometry "$x $y $w 30"
    xdotool key --delay 5 1 1 5 Return 0 1 Return A B Return
    sleep 0.5
    screenshot
    [ "$(rows)" = "114/12/ZZ " ] || fail "keys typed while rolled up reached the table: $(rows)"
    # Rolled down, the cursor waits in the first column of the new row.
    click_at $(( x + $(rollup_x "$w") )) $(( y + caption_y ))
    wait_for_geometry "$x $y $w $h"
    xdotool key --delay 5 1 1 6 Return 0 2 Return C D Return
    wait_for_rows "114/12/ZZ 116/02/CD "
    ;;
  maximised)
    click_at $(( x + $(maximize_x "$w") )) $(( y + caption_y ))
    wait_for_geometry "0 0 1024 768"
    click_at $(( 0 + $(rollup_x 1024) )) "$caption_y"
    wait_for_geometry "0 0 1024 30"
    screenshot
    click_at $(( 0 + $(rollup_x 1024) )) "$caption_y"
    wait_for_geometry "0 0 1024 768"
    # And the maximise button still restores it.
    click_at $(( 0 + $(maximize_x 1024) )) "$caption_y"
    wait_for_geometry "$x $y $w $h"
    ;;
  close)
    # "Ro&llUp" from the system menu, by its key.
    click_at $(( x + sysmenu_x )) $(( y + caption_y ))
    xdotool key l
    wait_for_geometry "$x $y $w 30"
    screenshot
    xdotool key alt+F4
    wait_for_host 10 || fail "host failed: $(cat "$work/out")"
    grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
    echo "PASS"
    exit 0
    ;;
  *) fail "unknown case: $case" ;;
esac

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
