#!/usr/bin/env bash
# Without a display the host is told why and gets 0; nothing aborts it.
set -euo pipefail
host="$1"
status=0
output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$host" 2>&1)" || status=$?
echo "$output"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status"; exit 1; }
grep -qx 'ShowForm returned 0' <<<"$output" || { echo "FAIL: no result line"; exit 1; }
grep -q 'no usable display' <<<"$output" || { echo "FAIL: no reason given"; exit 1; }
echo "PASS"
