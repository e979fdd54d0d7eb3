#!/usr/bin/env bash
# With its settings file missing, dravik-host shows the error message box
# (captioned with the host's name), no window, and gets 0 once it is closed.
set -euo pipefail
host="$1"
source "$(dirname "$0")/lib.sh"

config="$(mktemp -d)"
trap 'stop_host; rm -rf "$config"' EXIT
mkdir -p "$config/Borland"
missing="$config/missing/dbxconnections.ini"
printf '[General]\nConnection%%20Registry%%20File=%s\n' "$missing" >"$config/Borland/DBExpress.conf"

out="$config/out"
XDG_CONFIG_HOME="$config" "$host" >"$out" 2>&1 & host_pid=$!
box="$(wait_for_window dravik-host)" || fail "no message box appeared: $(cat "$out")"
[ -n "$box" ] || fail "no message box appeared"
caption="$(xdotool getwindowname "$box")"
[ "$caption" = "dravik-host" ] || fail "message box caption '$caption'"
[ "$(xdotool search --onlyvisible --class dravik-host | wc -l)" -eq 1 ] || fail "more than the message box is shown"

read_the_box
xdotool windowfocus --sync "$box" key Return
wait_for_host 10 || fail "host failed: $(cat "$out")"
grep -qx 'ShowForm returned 0' "$out" || fail "unexpected output: $(cat "$out")"
echo "PASS"
