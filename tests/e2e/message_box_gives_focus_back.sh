#!/usr/bin/env bash
# Once a message box of the window is answered, the window has the keyboard
# again, with no click of the clerk's: the next keys go to the grid, and
# Alt+F4 closes the window, though the pointer rests over another
# application. DESKTOP is "window-manager" (openbox) or "bare" (no window
# manager: nothing but the program itself gives the focus back).
set -euo pipefail
host="$1" schema="$2" build="$3" desktop="$4"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

own_track_database box_focus "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"
case "$desktop" in
  window-manager) start_window_manager ;;
  bare) ;;
  *) fail "unknown desktop: $desktop" ;;
esac
start_other_application

open_window_on_own_database "$host"
focus_window "$window"
# The pointer rests over the other application, clear of the window.
eval "$(xdotool getwindowgeometry --shell "$other_window")"
xdotool mousemove --sync $(( X + 20 )) $(( Y + HEIGHT - 20 ))

# window_has_the_keyboard: the window, or one of its own, has the X focus.
window_has_the_keyboard() {
  local focused
  focused="$(xdotool getwindowfocus)"
  [ "$focused" = "$window" ] || xwininfo -children -id "$window" | grep -q "^ *0x$(printf '%x' "$focused") "
}

# keyboard_comes_back: the window gets the keyboard back by itself, within
# a guard of 10 s a loaded machine never needs.
keyboard_comes_back() {
  for _ in $(seq 100); do
    window_has_the_keyboard && return 0
    sleep 0.1
  done
  return 1
}

# The duplicate warning, answered with Enter; then the track is corrected
# and saved with the keys that follow.
xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 1 1 4 Return 1 2 Return z z Return
wait_for_box Warning >/dev/null
read_the_box
xdotool key Return
keyboard_comes_back || fail "after the warning the window does not have the keyboard"
xdotool key --delay 5 BackSpace BackSpace Y Y Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 2 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/YY 114/12/ZZ " ] || fail "after the warning the table holds: $(rows)"

# The delete question, answered OK with Enter, for the row just saved.
xdotool key --delay 50 Up ctrl+Delete
wait_for_box Confirm >/dev/null
read_the_box
xdotool key Return
keyboard_comes_back || fail "after the question the window does not have the keyboard"
shot="$build/e2e-message-box-gives-focus-back-$desktop.png"
import -window root "$shot"
echo "screenshot: $shot"
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -le 1 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ " ] || fail "after the delete the table holds: $(rows)"

xdotool key alt+F4
wait_for_host 10 || fail "Alt+F4 after a message box did not close the window: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
