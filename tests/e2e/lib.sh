# Shared by the end-to-end scripts: a host process started in the background
# is always stopped, by its PID, when the script ends.
host_pid=""
stop_host() {
  [ -n "$host_pid" ] && kill -0 "$host_pid" 2>/dev/null || return 0
  kill "$host_pid" 2>/dev/null || true
  # The database client library may hold SIGTERM back; then KILL.
  for _ in $(seq 50); do
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
}
trap stop_host EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_for_window CLASS: the id of the first visible window of that class.
wait_for_window() {
  timeout 20 xdotool search --sync --onlyvisible --class "$1" | head -1
}

# wait_for_host SECONDS: waits for the host to end; fails if it does not.
wait_for_host() {
  for _ in $(seq $(( $1 * 10 ))); do
    kill -0 "$host_pid" 2>/dev/null || { wait "$host_pid"; return $?; }
    sleep 0.1
  done
  fail "the host did not end within $1 s"
}
