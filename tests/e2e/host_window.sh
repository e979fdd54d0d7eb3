#!/usr/bin/env bash
# dravik-host shows the window centred on the screen; closing it (HOW: Alt+F4,
# or a click on the caption bar's close button) makes the host print
# ShowForm's result 0.
set -euo pipefail
host="$1" build="$2" how="$3"
source "$(dirname "$0")/lib.sh"

out="$(mktemp)"
at_exit 'rm -f "$out"'
"$host" >"$out" 2>&1 & host_pid=$!
window="$(wait_for_window dravik-host)" || fail "no window appeared: $(cat "$out")"
[ -n "$window" ] || fail "no window appeared"
sleep 0.3

eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x${HEIGHT}"
expected_x=$(( (1024 - WIDTH) / 2 )) expected_y=$(( (768 - HEIGHT) / 2 ))
(( X >= expected_x - 1 && X <= expected_x + 1 && Y >= expected_y - 1 && Y <= expected_y + 1 )) \
  || fail "window not centred: at $X,$Y, expected $expected_x,$expected_y"

shot="$build/e2e-host-window-$how.png"
import -window root "$shot"
echo "screenshot: $shot"

case "$how" in
  alt-f4)
    xdotool windowfocus --sync "$window" key alt+F4 ;;
  close-button)
    # Both skins have a 4 px border, a 22 px caption bar and 18 px buttons,
    # the close button 4 px from the caption bar's right end.
    xdotool mousemove --sync $(( X + WIDTH - 4 - 4 - 9 )) $(( Y + 4 + 11 )) click 1 ;;
  *) fail "unknown way to close: $how" ;;
esac
wait_for_host 10 || fail "host failed: $(cat "$out")"
grep -qx 'ShowForm returned 0' "$out" || fail "unexpected output: $(cat "$out")"
echo "PASS: $(cat "$out")"
