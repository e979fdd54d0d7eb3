#!/usr/bin/env bash
# The library's dynamic symbol table defines ShowForm and nothing else.
set -euo pipefail
defined="$(nm -D --defined-only "$1" | awk '{print $3}' | sort -u)"
echo "defined: $defined"
[ "$defined" = "ShowForm" ] || { echo "FAIL: expected only ShowForm"; exit 1; }
echo PASS
