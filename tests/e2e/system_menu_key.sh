#!/usr/bin/env bash
# Alt+Space opens the window's own skinned system menu under the caption
# bar's icon; Esc closes it and the grid has the keyboard again: the next
# row typed is saved. DESKTOP is "window-manager" (openbox, set to leave
# Alt+Space to the application, as a desktop whose windows draw their own
# frames is) or "bare" (no window manager).
set -euo pipefail
host="$1" schema="$2" build="$3" desktop="$4"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

own_track_database system-menu-key "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"
case "$desktop" in
  window-manager)
    # Openbox's stock configuration, but for its own window menu on Alt+Space.
    sed '/<keybind key="A-space">/,/<\/keybind>/d' /etc/xdg/openbox/rc.xml >"$work/rc.xml"
    ! grep -q 'A-space' "$work/rc.xml" || fail "openbox's Alt+Space binding was not taken out"
    start_window_manager "$work/rc.xml"
    ;;
  bare) ;;
  *) fail "unknown desktop: $desktop" ;;
esac

open_window_on_own_database "$host"
focus_window "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# The Ember frame: the icon 18 px square, 4 px in from the border and
# 2 px down the 22 px caption bar; the menu opens right under it, and its
# first item (20 px high, over the menu's face colour) starts 2 px lower.
menu_x=$(( X + 4 + 4 + 4 )) menu_y=$(( Y + 4 + 2 + 18 + 2 + 10 ))
menu_face=2E2018
before="$(pixel "$menu_x" "$menu_y")"
[ "$before" != "$menu_face" ] || fail "the window shows the menu's face where the menu will be"

xdotool key alt+space
wait_for_pixel "$menu_x" "$menu_y" "$menu_face"
shot="$build/e2e-system-menu-key-$desktop.png"
import -window root "$shot"
echo "screenshot: $shot"

xdotool key Escape
wait_for_pixel "$menu_x" "$menu_y" "$before"
xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 1 1 5 Return 0 1 Return A B Return
wait_for_rows "114/12/ZZ 115/01/AB "

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
