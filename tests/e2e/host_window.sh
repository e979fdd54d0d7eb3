#!/usr/bin/env bash
# dravik-host shows the window centred on the screen; Alt+F4 closes it and the
# host prints ShowForm's result 0.
set -euo pipefail
host="$1" build="$2"
source "$(dirname "$0")/lib.sh"

out="$(mktemp)"
"$host" >"$out" 2>&1 & host_pid=$!
window="$(wait_for_window dravik-host)" || fail "no window appeared: $(cat "$out")"
[ -n "$window" ] || fail "no window appeared"
sleep 0.3

eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x${HEIGHT}"
expected_x=$(( (1024 - WIDTH) / 2 )) expected_y=$(( (768 - HEIGHT) / 2 ))
(( X >= expected_x - 1 && X <= expected_x + 1 && Y >= expected_y - 1 && Y <= expected_y + 1 )) \
  || fail "window not centred: at $X,$Y, expected $expected_x,$expected_y"

import -window root "$build/e2e-host-window.png"
echo "screenshot: $build/e2e-host-window.png"

xdotool windowfocus --sync "$window" key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$out")"
grep -qx 'ShowForm returned 0' "$out" || fail "unexpected output: $(cat "$out")"
echo "PASS: $(cat "$out")"
