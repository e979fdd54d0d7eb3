#!/usr/bin/env bash
# A clerk types from a list without looking, 5 ms a key, under a window
# manager. When a box comes up in the middle of the burst, the keys already
# on their way neither answer it nor edit the row it leaves for correction:
# the box is still on screen after the burst, the table holds what was saved
# before it, and a key pressed once the box has been seen answers it. CASE:
#   duplicate  a track that already stands, then one more row;
#   changed    a row another program changed meanwhile (the error box);
#   delete     Ctrl+Delete with Enter straight after it;
#   none       a burst that meets no box saves every row, once.
set -euo pipefail
host="$1" schema="$2" build="$3" case="$4"
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/window_manager.sh"

# burst KEY...: the keys in one xdotool call, 5 ms apart.
burst() { xdotool key --delay 5 "$@"; }
# box_still_up ID WHAT: after the burst, the box ID is still on screen.
box_still_up() {
  read_the_box
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || fail "the $2 was answered by keys typed ahead"
  local shot="$build/e2e-keys-typed-ahead-$case.png"
  import -window root "$shot"
  echo "screenshot: $shot"
}
# box_gone ID: the box ID has left the screen.
box_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "a key pressed once the box was seen did not answer it"
}
# cell_text: the current cell's text, copied from its editor (F2) through
# the clipboard.
cell_text() {
  xdotool key --delay 30 F2 ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard 2>/dev/null || true
}

case "$case" in
  duplicate) seed="insert into INV_WORD (YY, MM, INV_WORD) values ('2029', '01', 'CA');" ;;
  changed | delete) seed="insert into INV_WORD (YY, MM, INV_WORD) values ('2027', '03', 'AA');" ;;
  none) seed="" ;;
  *) fail "unknown case: $case" ;;
esac
own_track_database typed_ahead_"$case" "$schema" "$seed"
start_window_manager
open_window_on_own_database "$host"
focus_window "$window"

case "$case" in
  duplicate)
    xdotool key --delay 50 ctrl+End Down
    burst 2 0 2 8 Return 1 2 Return a a Return \
      2 0 2 9 Return 0 1 Return c a Return \
      2 0 2 9 Return 0 5 Return c e Return
    box="$(wait_for_box Warning)"
    box_still_up "$box" "duplicate warning"
    [ "$(rows)" = "2028/12/AA 2029/01/CA " ] || fail "the table holds: $(rows)"
    xdotool key Return
    box_gone "$box"
    # The row is as typed, the cursor in its track: corrected, it saves.
    xdotool key --delay 30 BackSpace BackSpace c b Return
    wait_for_rows "2028/12/AA 2029/01/CA 2029/01/CB "
    ;;
  changed)
    xdotool key --delay 50 ctrl+Home End
    echo "update INV_WORD set INV_WORD = 'AX'; commit;" | sql "$database"
    burst a z Return Return 2 0 2 8 Return 0 1 Return b b Return
    box="$(wait_for_box dravik-host)"
    box_still_up "$box" "error box"
    [ "$(rows)" = "2027/03/AX " ] || fail "the table holds: $(rows)"
    xdotool key Return
    box_gone "$box"
    # The row stays for correction as typed, the cursor in its track.
    text="$(cell_text)"
    [ "$text" = "AZ" ] || fail "the track cell holds \"$text\", not AZ"
    [ "$(rows)" = "2027/03/AX " ] || fail "after the box the table holds: $(rows)"
    ;;
  delete)
    xdotool key --delay 50 ctrl+Home
    burst ctrl+Delete Return
    box="$(wait_for_box Confirm)"
    box_still_up "$box" "delete question"
    [ "$(rows)" = "2027/03/AA " ] || fail "the table holds: $(rows)"
    xdotool key Return
    box_gone "$box"
    wait_for_rows ""
    ;;
  none)
    xdotool key --delay 50 ctrl+End Down
    burst 2 0 2 7 Return 0 1 Return a a Return 2 0 2 7 Return 0 2 Return b b Return \
      2 0 2 7 Return 0 3 Return c c Return 2 0 2 7 Return 0 4 Return d d Return \
      2 0 2 7 Return 0 5 Return e e Return 2 0 2 7 Return 0 6 Return f f Return
    wait_for_rows "2027/01/AA 2027/02/BB 2027/03/CC 2027/04/DD 2027/05/EE 2027/06/FF "
    import -window root "$build/e2e-keys-typed-ahead-$case.png"
    ;;
esac

xdotool key alt+F4
wait_for_host 10 || fail "host failed: $(cat "$work/out")"
grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
echo "PASS"
