#!/usr/bin/env bash
# The grid with the real mouse and the real clipboard: a click on a cell
# makes it current and a second click opens its editor; a double-click on a
# cell opens its editor at once; Ctrl+C puts the current cell's text on the
# clipboard, where another program (xclip) reads it; Ctrl+V opens the
# editor on the current cell with what another program put there, cut to
# what the column holds, and the row is saved only when it is left.
# DESKTOP is "window-manager" (openbox) or "bare".
set -euo pipefail
host="$1" schema="$2" build="$3" desktop="$4"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

own_track_database mouse-clipboard "$schema" \
  "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '01', 'AB'); insert into INV_WORD (YY, MM, INV_WORD) values ('114', '02', 'CD');"
case "$desktop" in
  window-manager) start_window_manager ;;
  bare) ;;
  *) fail "unknown desktop: $desktop" ;;
esac

open_window_on_own_database "$host"
focus_window "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"

# Where the grid stands in the window under both skins: its first column
# begins 27 px in, the rows 87 px down, 20 px high each; the columns are
# 39, 43 and 51 px wide.
cell_x() { local lefts=(0 39 82) widths=(39 43 51); echo $(( X + 27 + lefts[$1] + widths[$1] / 2 )); }
cell_y() { echo $(( Y + 87 + 20 * $1 + 10 )); }
# Apart by more than a double-click's interval, two clicks are two clicks.
click_cell() { xdotool mousemove "$(cell_x "$2")" "$(cell_y "$1")" click 1; sleep 0.6; }
double_click_cell() { xdotool mousemove "$(cell_x "$2")" "$(cell_y "$1")" click --repeat 2 --delay 80 1; sleep 0.6; }

# A click on the first row's month, then a second click on it: its editor
# is open, so Backspace takes its last digit and 3 is added (without an
# editor, Backspace does nothing and 3 replaces the month).
click_cell 0 1
click_cell 0 1
xdotool key --delay 5 BackSpace 3 Down
wait_for_rows "114/02/CD 114/03/AB "

# A double-click on the same row's track opens its editor at once, the
# word under the pointer selected as a double-click in any text selects it:
# End takes the caret to the end of the text (without an editor, End is the
# last column, Backspace does nothing and z replaces the track).
double_click_cell 0 2
xdotool key --delay 5 End BackSpace z Down
wait_for_rows "114/02/CD 114/03/AZ "

# Ctrl+C on the second row's track; another program reads it.
xdotool key ctrl+c
copied=""
for _ in $(seq 50); do
  copied="$(xclip -o -selection clipboard 2>/dev/null || true)"
  [ "$copied" = CD ] && break
  sleep 0.1
done
[ "$copied" = CD ] || fail "the clipboard holds '$copied', expected CD"

# Another program puts four letters on the clipboard; Ctrl+V in the
# track's two places keeps two, and nothing is saved until Up leaves the
# row.
printf 'wxyz' | xclip -quiet -selection clipboard >/dev/null 2>&1 & clip_pid=$!
at_exit 'stop_by_pid "$clip_pid"'
for _ in $(seq 50); do
  [ "$(xclip -o -selection clipboard 2>/dev/null || true)" = wxyz ] && break
  sleep 0.1
done
xdotool key ctrl+v
sleep 0.5
shot="$build/e2e-grid-mouse-and-clipboard-$desktop.png"
import -window root "$shot"
echo "screenshot: $shot"
[ "$(rows)" = "114/02/CD 114/03/AZ " ] || fail "the paste was saved before the row was left: $(rows)"
xdotool key Up
wait_for_rows "114/02/WX 114/03/AZ "

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
