# Shared by the end-to-end scripts: a host process started in the background
# is always stopped, by its PID, when the script ends, and so is everything
# else a script hands to at_exit.
host_pid=""
exit_steps=()
# at_exit COMMAND: COMMAND runs when the script ends, after the host has
# been stopped and before the steps added earlier.
at_exit() { exit_steps=("$1" "${exit_steps[@]}"); }
run_exit_steps() {
  stop_host
  local step
  for step in "${exit_steps[@]}"; do eval "$step"; done
}
stop_host() {
  [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null || return 0
  kill "$host_pid" 2>/dev/null || true
  # A host that handles or ignores TERM is killed.
  for _ in $(seq 50); do
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
}
trap run_exit_steps EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for_window CLASS: the id of the first visible window of that class;
# a sanitizer build on a loaded machine may take a while to show one. A
# search fails outright (BadWindow) when a window it looks at goes away
# meanwhile, such as the window manager's probe, so it is asked again.
wait_for_window() {
  local deadline=$((SECONDS + 60)) id=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    id="$(xdotool search --onlyvisible --class "$1" 2>/dev/null | head -1)" || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_for_box CAPTION: the id of the visible box of that caption (the
# window's own window, $window, left out); fails when none comes up.
wait_for_box() {
  local box=""
  for _ in $(seq 100); do
    box="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${window:-}" | head -1)" \
      && [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || fail "no box \"$1\" appeared"
  echo "$box"
}

# read_the_box: the clerk has the box on screen a while before answering:
# a box takes no key pressed in its first half second. The wait is a least
# one; a slow machine only makes the answer later still.
read_the_box() { sleep 0.8; }

# wait_for_host SECONDS: waits for the host to end; fails if it does not.
wait_for_host() {
  for _ in $(seq $(( $1 * 10 ))); do
    kill -0 "$host_pid" 2>/dev/null || { wait "$host_pid"; return $?; }
    sleep 0.1
  done
  fail "the host did not end within $1 s"
}

# own_track_database NAME SCHEMA SEED_SQL: a database of this test's own on
# the private server (its settings in $DRAVIK_TEST_FIREBIRD/server.env),
# made from SCHEMA and SEED_SQL, with the connection settings that make the
# host open it: run the host with XDG_CONFIG_HOME="$work/config". Sets
# $work (removed on exit) and $database; rows prints the table, one
# "YY/MM/TRACK" line a row.
own_track_database() {
  # shellcheck disable=SC1091
  source "$DRAVIK_TEST_FIREBIRD/server.env"
  work="$(mktemp -d)"
  at_exit 'rm -rf "$work"'
  # A server in a network namespace of the test listens on its address.
  database="${FB_HOST:-127.0.0.1}/$FB_PORT:$DRAVIK_TEST_FIREBIRD/e2e-$1-$$.fdb"
  { echo "create database '$database';"; cat "$2"; echo "$3 commit;"; } | sql

  mkdir -p "$work/config/Borland"
  cat >"$work/dbxconnections.ini" <<INI
[Norvane]
DriverName=Interbase
Database=$database
User_Name=SYSDBA
Password=$FB_PASSWORD
SQLDialect=3
WaitOnLocks=True
CommitRetain=False
INI
  printf '[Interbase]\nLibraryName=libsqlib.so\nGetDriverFunc=getSQLDriverINTERBASE\nVendorLib=libfbclient.so.2\n' \
    >"$work/dbxdrivers.ini"
  printf '[General]\nConnection%%20Registry%%20File=%s\nDriver%%20Registry%%20File=%s\n' \
    "$work/dbxconnections.ini" "$work/dbxdrivers.ini" >"$work/config/Borland/DBExpress.conf"
}

# no_window_appeared PID OUTPUT: fails, saying what became of the host PID
# that showed no window: its output, whether it still runs, its windows
# (mapped or not) and, while it runs, where its threads are.
no_window_appeared() {
  local pid="$1" output="$2"
  echo "the host's output: $(cat "$output")" >&2
  if kill -0 "$pid" 2>/dev/null; then
    echo "the host still runs; its windows:" >&2
    for id in $(xdotool search --all --pid "$pid" 2>/dev/null); do
      xwininfo -id "$id" 2>/dev/null | grep -E 'xwininfo:|Map State' >&2 || true
    done
    if command -v gdb >/dev/null; then
      timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep -E '^(Thread|#)' >&2 || true
    fi
  else
    echo "the host has ended" >&2
  fi
  fail "no window appeared"
}

# open_window_on_own_database COMMAND...: starts the host COMMAND on the
# database that own_track_database made, waits for its window (of the class
# $window_class, dravik-host unless set) and focuses it ($window).
open_window_on_own_database() {
  XDG_CONFIG_HOME="$work/config" "$@" >"$work/out" 2>&1 & host_pid=$!
  window="$(wait_for_window "${window_class:-dravik-host}")" || no_window_appeared "$host_pid" "$work/out"
  sleep 0.3
  xdotool windowfocus --sync "$window"
}

# isql-fb against the private server; the password travels in the
# environment, never on a command line.
sql() { ISC_USER=SYSDBA ISC_PASSWORD="$FB_PASSWORD" isql-fb -quiet -bail "$@"; }

rows() {
  echo "set heading off; select trim(YY) || '/' || trim(MM) || '/' || trim(INV_WORD) from INV_WORD order by YY, MM, INV_WORD;" \
    | sql "$database" | sed '/^\s*$/d; s/^\s*//; s/\s*$//' | tr '\n' ' '
}

# wait_for_rows "ROWS": waits until rows prints ROWS; fails if it does not.
wait_for_rows() {
  for _ in $(seq 50); do
    [ "$(rows)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the table holds: $(rows), expected $1"
}

# pixel X Y: the colour (rrggbb) of the screen there.
pixel() {
  import -window root "$work/screen.png"
  /usr/bin/convert "$work/screen.png" -crop "1x1+$1+$2" -format '%[hex:p{0,0}]' info: | cut -c1-6
}

# wait_for_pixel X Y COLOUR: waits until the screen shows COLOUR (rrggbb)
# there; fails with what it shows if it does not.
wait_for_pixel() {
  for _ in $(seq 50); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.1
  done
  fail "the screen shows $(pixel "$1" "$2") at $1,$2, expected $3"
}
