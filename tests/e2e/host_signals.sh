#!/usr/bin/env bash
# A signal meets the host's own handling of it, as the host had it before it
# showed the window: TERM (the user's session ends) and INT (Ctrl+C), by PID.
#   default  the host ends by the signal at once (shell status 128 + its
#            number); a row half typed leaves nothing in the table.
#   handle   the host's own handler is called, and the window goes on
#            working: the next entry is saved.
#   ignore   nothing happens: the next entry is saved.
# The case is WHEN-DISPOSITION-SIGNAL. WHEN is "window" (the window is open
# on a table with rows) or "connecting" (the window is still attaching to a
# server that has stopped answering, SIGSTOP; it answers again once the host
# has had the signal): a server of the test's own, in SERVER_DIR.
set -euo pipefail
dravik_host="$1" signal_host="$2" library="$3" schema="$4" case="$5" server="${6:-}"
IFS=- read -r when disposition signal <<<"$case"
source "$(dirname "$0")/lib.sh"

seed="insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ');
insert into INV_WORD (YY, MM, INV_WORD) values ('115', '01', 'AB');"
seeded="114/12/ZZ 115/01/AB "

# A shell starts a background command with SIGINT ignored; a host started
# from a terminal or a desktop has the defaults, so the host starts with them.
if [ "$disposition" = default ]; then
  host=(env --default-signal=INT,TERM "$dravik_host")
  window_class=dravik-host
else
  host=(env --default-signal=INT,TERM "$signal_host" "$disposition" "$library")
  window_class=signal-host
fi

# connected_to PORT: a TCP connection to PORT on this machine is established.
connected_to() {
  local hex
  hex="$(printf '%04X' "$1")"
  awk -v port=":$hex" '$3 ~ port "$" && $4 == "01" { found = 1 } END { exit !found }' /proc/net/tcp
}

signal_the_host() {
  kill -"$signal" "$host_pid"
  if [ "$disposition" = handle ]; then
    for _ in $(seq 100); do
      grep -qx "host handler: SIG$signal" "$work/out" && return
      sleep 0.1
    done
    fail "the host's handler was not called: $(cat "$work/out")"
  fi
}

expect_end_by_signal() {
  local status=0
  wait_for_host 10 || status=$?
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] \
    || fail "the host ended with status $status, not by SIG$signal: $(cat "$work/out")"
}

# The window goes on working after the signal: an entry typed into the
# appended row is saved, and closing the window ends the host normally.
expect_working_window() {
  kill -0 "$host_pid" 2>/dev/null || fail "the host ended: $(cat "$work/out")"
  xdotool key --delay 50 ctrl+End Down
  xdotool key --delay 5 1 1 6 Return 0 2 Return C D Return
  for _ in $(seq 50); do
    [ "$(rows)" = "${seeded}116/02/CD " ] && break
    sleep 0.1
  done
  [ "$(rows)" = "${seeded}116/02/CD " ] || fail "the entry was not saved; the table holds: $(rows); $(cat "$work/out")"
  xdotool key alt+F4
  wait_for_host 10 || fail "host failed: $(cat "$work/out")"
  grep -qx 'ShowForm returned 0' "$work/out" || fail "unexpected output: $(cat "$work/out")"
}

case "$when" in
window)
  own_track_database "signals-$case" "$schema" "$seed"
  open_window_on_own_database "${host[@]}"
  if [ "$disposition" = default ]; then
    # Year and month of a new row, not yet saved.
    xdotool key --delay 50 ctrl+End Down
    xdotool key --delay 5 1 1 7 Return 0 3
    sleep 0.3
    signal_the_host
    expect_end_by_signal
    [ "$(rows)" = "$seeded" ] || fail "the table holds: $(rows)"
  else
    signal_the_host
    expect_working_window
  fi
  ;;
connecting)
  [ -n "$server" ] || fail "no directory for the server"
  work="$(mktemp -d)"
  test_firebird="$(dirname "$0")/../../scripts/lib/test-firebird"
  server_pid=""
  finish() {
    [ -z "$server_pid" ] || kill -CONT "$server_pid" 2>/dev/null || true
    stop_host
    "$test_firebird" stop "$server" >/dev/null 2>&1 || true
    rm -rf "$work"
  }
  trap finish EXIT
  "$test_firebird" start "$server" >/dev/null
  # shellcheck disable=SC1091
  source "$server/server.env"
  database="127.0.0.1/$FB_PORT:$FB_DATABASE"
  sql "$database" <<<"$seed commit;"
  server_pid="$(cat "$server/server.pid")"

  kill -STOP "$server_pid"
  XDG_CONFIG_HOME="$server/config" "${host[@]}" >"$work/out" 2>&1 & host_pid=$!
  for _ in $(seq 200); do
    connected_to "$FB_PORT" && break
    kill -0 "$host_pid" 2>/dev/null || fail "the host ended: $(cat "$work/out")"
    sleep 0.1
  done
  connected_to "$FB_PORT" || fail "the host did not connect: $(cat "$work/out")"
  signal_the_host
  if [ "$disposition" = default ]; then
    expect_end_by_signal
  else
    kill -CONT "$server_pid"
    window="$(wait_for_window "$window_class")" || fail "no window appeared: $(cat "$work/out")"
    [ -n "$window" ] || fail "no window appeared: $(cat "$work/out")"
    sleep 0.3
    xdotool windowfocus --sync "$window"
    expect_working_window
  fi
  ;;
*) fail "unknown case $case" ;;
esac
echo "PASS"
