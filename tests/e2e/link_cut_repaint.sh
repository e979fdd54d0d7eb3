#!/usr/bin/env bash
# The link to the server cut while the clerk saves a row (run inside
# tests/faults/in_cut_off_namespaces.sh, under with-xvfb): the window keeps
# painting (covered by another window and uncovered during the wait it looks
# as before), the notice shows (about a second into the wait; how soon is
# for the benchmarks, a loaded machine takes longer), Esc gives up, the error
# box comes and the row stays; once the link heals, Enter saves it.
set -euo pipefail
host="$1" schema="$2" build="$3" netns="$4"
source "$(dirname "$0")/lib.sh"
export DRAVIK_TEST_FIREBIRD="$SERVER_DIR"

at_exit '"$netns" heal "$LINK_DIR" || true'
own_track_database linkcut "$schema" "insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');"
open_window_on_own_database "$host"

# A new row, all but the Enter that saves it.
xdotool key --delay 50 ctrl+End Down
xdotool key --delay 5 1 1 5 Return 0 2 Return c d
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
# The window's upper part: the notice, centred over the window, stays
# clear of it.
region="${WIDTH}x$(( HEIGHT / 4 ))+$X+$Y"
import -window root -crop "$region" "$work/before.png"

"$netns" cut "$LINK_DIR"
start=$(date +%s%N)
xdotool key Return
# Covered and uncovered while the save waits, before the notice shows.
xlogo -geometry "${WIDTH}x${HEIGHT}+$X+$Y" & cover=$!
at_exit 'kill '"$cover"' 2>/dev/null || true'
sleep 0.3
kill "$cover"; wait "$cover" 2>/dev/null || true
sleep 0.3
import -window root -crop "$region" "$work/during.png"
shot="$build/e2e-link-cut-during-the-wait.png"
cp "$work/during.png" "$shot"
echo "screenshot: $shot"
differing="$(compare -metric AE "$work/before.png" "$work/during.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the window did not repaint during the wait: $differing pixels differ"

notice=""
for _ in $(seq 600); do
  notice="$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null | head -1)" && [ -n "$notice" ] && break
  sleep 0.05
done
[ -n "$notice" ] || fail "no notice appeared"
echo "the notice showed after $(( ($(date +%s%N) - start) / 1000000 )) ms"

# Esc gives up; the error box comes, and Enter dismisses it.
xdotool key Escape
box=""
for _ in $(seq 60); do
  box="$(xdotool search --onlyvisible --name '^dravik-host$' 2>/dev/null | grep -vx "$window" | head -1)" && [ -n "$box" ] && break
  sleep 0.05
done
[ -n "$box" ] || fail "no error box after giving up"
import -window root "$build/e2e-link-cut-given-up.png"
read_the_box
xdotool key Return
sleep 0.3

"$netns" heal "$LINK_DIR"
[ "$(rows)" = "114/12/ZZ " ] || fail "the table holds: $(rows)"
xdotool windowfocus --sync "$window"
xdotool key Return
for _ in $(seq 50); do
  [ "$(rows | wc -w)" -ge 2 ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ 115/02/CD " ] || fail "after the link healed the table holds: $(rows)"
xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
echo "PASS"
