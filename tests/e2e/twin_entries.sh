#!/usr/bin/env bash
# Two clerks type the same new track into two windows and press their last
# Enter at nearly the same moment: while the server (one of the test's own)
# stops answering, so that both windows' duplicate checks wait at the server
# before either row is stored, and both find nothing.
#   shipped          the table's unique index takes one row; the other
#                    window shows the duplicate warning and keeps its row,
#                    whose track the clerk corrects and saves.
#   primary-key, unique-constraint
#                    the customer's table keeps each track once by a key of
#                    its own on the three columns (made with isql, in an
#                    order of its own): the same as shipped.
#   no-unique-index  a table made before the index was unique takes both
#                    rows: the race the index is there for.
set -euo pipefail
host="$1" build="$2" case="$3" server="$4"
source "$(dirname "$0")/lib.sh"

test_firebird="$(dirname "$0")/../../scripts/lib/test-firebird"
work="$(mktemp -d)"
at_exit 'rm -rf "$work"'
at_exit '"$test_firebird" stop "$server" >/dev/null 2>&1 || true'
"$test_firebird" start "$server" >/dev/null
server_pid="$(cat "$server/server.pid")"
# Before anything else on the way out: a stopped server answers again.
at_exit 'kill -CONT "$server_pid" 2>/dev/null || true'
# shellcheck disable=SC1091
source "$server/server.env"
database="127.0.0.1/$FB_PORT:$FB_DATABASE"
sql "$database" <<<"insert into INV_WORD (YY, MM, INV_WORD) values ('114', '12', 'ZZ'); commit;"
case "$case" in
shipped) ;;
primary-key)
  sql "$database" <<<"drop index INV_WORD_YY_MM_INV_WORD; commit;
alter table INV_WORD alter YY set not null, alter MM set not null, alter INV_WORD set not null; commit;
alter table INV_WORD add constraint PK_INV_WORD primary key (INV_WORD, YY, MM); commit;"
  ;;
unique-constraint)
  sql "$database" <<<"drop index INV_WORD_YY_MM_INV_WORD; commit;
alter table INV_WORD add constraint UQ_TRACK unique (MM, INV_WORD, YY); commit;"
  ;;
no-unique-index)
  sql "$database" <<<"drop index INV_WORD_YY_MM_INV_WORD; commit;
create index INV_WORD_YY_MM_INV_WORD on INV_WORD (YY, MM, INV_WORD); commit;"
  ;;
*) fail "unknown case $case" ;;
esac

# open_window NAME: starts a host on the server's database; sets
# pid_NAME and window_NAME. Every host is stopped on the way out.
open_window() {
  XDG_CONFIG_HOME="$server/config" "$host" >"$work/out-$1" 2>&1 &
  local pid=$! window=""
  at_exit "host_pid=$pid stop_host"
  for _ in $(seq 600); do
    window="$(xdotool search --all --onlyvisible --pid "$pid" --class dravik-host 2>/dev/null | head -1)" || true
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "host $1 ended: $(cat "$work/out-$1")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of host $1 appeared: $(cat "$work/out-$1")"
  printf -v "pid_$1" %s "$pid"
  printf -v "window_$1" %s "$window"
}

# type_into WINDOW KEYS...: focuses WINDOW and presses KEYS.
type_into() {
  local window="$1"
  shift
  xdotool windowfocus --sync "$window"
  xdotool key --delay 20 "$@"
}

# requests_waiting: how many connections to the server hold a request it
# has not read (its receiving queue is not empty).
requests_waiting() {
  local hex
  hex="$(printf '%04X' "$FB_PORT")"
  awk -v port=":$hex" '$2 ~ port "$" && $4 == "01" { split($5, queue, ":"); if (queue[2] != "00000000") n++ }
                       END { print n + 0 }' /proc/net/tcp
}

# visible_boxes NAME: the ids of the visible windows named NAME.
visible_boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

open_window a
open_window b
# Side by side, so that the screenshot shows both.
xdotool windowmove --sync "$window_a" 100 150
xdotool windowmove --sync "$window_b" 560 150
sleep 0.3
# Each window first saves a track of its own, so that the statements of a
# save are prepared and each check is one request; then the same entry in
# both windows, all but its last Enter.
type_into "$window_a" ctrl+End Down
type_into "$window_a" 1 1 6 Return 0 1 Return c d Return
type_into "$window_b" ctrl+End Down
type_into "$window_b" 1 1 6 Return 0 2 Return e f Return
own="116/01/CD 116/02/EF "
for _ in $(seq 50); do
  [ "$(rows)" = "114/12/ZZ $own" ] && break
  sleep 0.1
done
[ "$(rows)" = "114/12/ZZ $own" ] || fail "the first entries were not saved: $(rows)"
for window in "$window_a" "$window_b"; do
  type_into "$window" 1 1 5 Return 0 1 Return a b
done
sleep 0.5

kill -STOP "$server_pid"
type_into "$window_a" Return
type_into "$window_b" Return
for _ in $(seq 100); do
  [ "$(requests_waiting)" -ge 2 ] && break
  sleep 0.1
done
[ "$(requests_waiting)" -ge 2 ] || fail "the two checks did not reach the server"
kill -CONT "$server_pid"

shot="$build/e2e-twin-entries-$case.png"
if [ "$case" != no-unique-index ]; then
  warning=""
  for _ in $(seq 100); do
    warning="$(visible_boxes Warning | head -1)"
    [ -n "$warning" ] && break
    sleep 0.1
  done
  [ -n "$warning" ] || fail "no warning appeared; the table holds: $(rows)"
  sleep 0.5
  import -window root "$shot"
  echo "screenshot: $shot"
  [ "$(visible_boxes Warning | wc -l)" -eq 1 ] || fail "more than one warning"
  # Two windows and the warning; no error box.
  [ "$(xdotool search --onlyvisible --class dravik-host | wc -l)" -eq 3 ] || fail "another box showed"
  [ "$(rows)" = "114/12/ZZ 115/01/AB $own" ] || fail "the table holds: $(rows)"

  # The warning belongs to the window whose row was refused; once it is
  # dismissed that window's cursor is still on the track, which the clerk
  # corrects and saves.
  refused_pid="$(xdotool getwindowpid "$warning")"
  if [ "$refused_pid" = "$pid_a" ]; then refused="$window_a"; else refused="$window_b"; fi
  read_the_box
  type_into "$warning" Return
  sleep 0.3
  type_into "$refused" BackSpace BackSpace g h Return
  for _ in $(seq 50); do
    [ "$(rows | wc -w)" -ge 5 ] && break
    sleep 0.1
  done
  [ "$(rows)" = "114/12/ZZ 115/01/AB 115/01/GH $own" ] || fail "the corrected row was not saved: $(rows)"
else
  for _ in $(seq 100); do
    [ "$(rows | wc -w)" -ge 5 ] && break
    sleep 0.1
  done
  sleep 0.5
  import -window root "$shot"
  echo "screenshot: $shot"
  [ "$(rows)" = "114/12/ZZ 115/01/AB 115/01/AB $own" ] || fail "the table holds: $(rows)"
  [ -z "$(visible_boxes Warning)" ] || fail "a warning showed"
fi

for name in a b; do
  window_var="window_$name" pid_var="pid_$name"
  type_into "${!window_var}" alt+F4
  host_pid="${!pid_var}" wait_for_host 10 || fail "host $name failed: $(cat "$work/out-$name")"
  grep -qx 'ShowForm returned 0' "$work/out-$name" || fail "host $name: $(cat "$work/out-$name")"
done
echo "PASS"
