#!/usr/bin/env bash
# A host that calls ShowForm twice and unloads the library gets two windows,
# one after the other, and exits cleanly; its C locale stays "C" although the
# environment names another.
set -euo pipefail
host="$1" library="$2"
source "$(dirname "$0")/lib.sh"

out="$(mktemp)"
at_exit 'rm -f "$out"'
LANG=C.UTF-8 LC_ALL= "$host" "$library" >"$out" 2>&1 & host_pid=$!
for call in 1 2; do
  window="$(wait_for_window twice-host)" || fail "window $call did not appear: $(cat "$out")"
  sleep 0.3
  xdotool windowfocus --sync "$window" key alt+F4
  for _ in $(seq 100); do
    [ "$(grep -c '^ShowForm returned' "$out")" -ge "$call" ] && break
    sleep 0.1
  done
done
wait_for_host 10 || fail "host failed: $(cat "$out")"
[ "$(cat "$out")" = $'ShowForm returned 0, locale C\nShowForm returned 0, locale C\nlibrary unloaded' ] \
  || fail "unexpected output: $(cat "$out")"
echo "PASS"
