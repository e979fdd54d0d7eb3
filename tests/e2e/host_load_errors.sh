#!/usr/bin/env bash
# dravik-host reports a library it cannot load, or one without ShowForm, and
# exits non-zero.
set -euo pipefail
host="$1" without_show_form="$2"
source "$(dirname "$0")/lib.sh"

expect_failure() { # LIBRARY STATUS TEXT
  local status=0 output
  output="$("$host" "$1" 2>&1)" || status=$?
  echo "$output"
  [ "$status" -eq "$2" ] || fail "exit status $status for $1, expected $2"
  grep -q "$3" <<<"$output" || fail "no '$3' in: $output"
}

expect_failure /nonexistent/libDravik.so 1 'cannot load /nonexistent/libDravik.so'
expect_failure "$without_show_form" 2 'has no ShowForm'
echo "PASS"
