#!/usr/bin/env bash
# A clerk saves a row, switches to another application and back, and types
# the next entry: the empty row the grid appended after the save waits all
# the while, so the next entry is a row of its own and the saved one stays
# as it was. DESKTOP is "window-manager" (openbox) or "bare" (no window
# manager: the focus is set on each window directly).
set -euo pipefail
host="$1" schema="$2" build="$3" desktop="$4"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

own_track_database switch "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"
case "$desktop" in
  window-manager) start_window_manager ;;
  bare) ;;
  *) fail "unknown desktop: $desktop" ;;
esac

open_window_on_own_database "$host"
focus_window "$window"

xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 1 1 5 Return 0 1 Return A B Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 2 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ 115/01/AB " ] || fail "the first entry did not reach the table: $(rows)"

# Away, a few keys typed there, and back.
switch_to_other_application
xdotool key --delay 20 x y z
sleep 0.3
focus_window "$window"
# Without a window manager nothing raises it; raised here only for the
# screenshot to show it.
[ "$desktop" = bare ] && xdotool windowraise "$window"
sleep 0.3
shot="$build/e2e-switch-away-and-back-$desktop.png"
import -window root "$shot"
echo "screenshot: $shot"

xdotool key --delay 5 1 1 6 Return 0 2 Return C D Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 3 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ 115/01/AB 116/02/CD " ] || fail "after switching away and back the table holds: $(rows)"
xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
