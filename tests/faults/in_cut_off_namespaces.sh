#!/usr/bin/env bash
# in_cut_off_namespaces.sh DIR PROGRAM [ARGS...]: runs PROGRAM in a network
# namespace of its own, with a private Firebird server in another one joined
# to it by a link the program may cut (scripts/lib/test-netns). PROGRAM finds
# LINK_DIR (for test-netns) and SERVER_DIR (for test-firebird's server.env)
# in its environment. Everything is torn down on the way out: the server by
# its PID, then the namespaces. As a normal user the namespaces cannot be
# made and the run is skipped (77); as root a failure to make them fails.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netns="$root/scripts/lib/test-netns"
firebird="$root/scripts/lib/test-firebird"
dir="$1"
shift
link_dir="$dir/link"
server_dir="$dir/server"

status=0
"$netns" up "$link_dir" || status=$?
if [ "$status" -eq 77 ]; then
  exit 77
elif [ "$status" -ne 0 ]; then
  echo "in_cut_off_namespaces: the network namespaces could not be made" >&2
  exit 1
fi
teardown() {
  "$firebird" stop "$server_dir" || true
  "$netns" down "$link_dir" || true
}
trap teardown EXIT

# shellcheck source=/dev/null
. "$link_dir/netns.env"
FB_NETNS="$NETNS_SERVER" FB_BIND_ADDRESS="$SERVER_ADDRESS" "$firebird" start "$server_dir"
ip netns exec "$NETNS_CLIENT" env LINK_DIR="$link_dir" SERVER_DIR="$server_dir" "$@"
