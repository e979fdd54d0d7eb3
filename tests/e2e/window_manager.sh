# Sourced after lib.sh by the end-to-end scripts that need the desktop a
# clerk has: a window manager on the test's own X display, and another
# application to switch to. Each is stopped, by its PID, when the script ends.

wm_pid=""
other_pid=""
other_window=""

stop_by_pid() {
  [ -n "$1" ] && kill -0 "$1" 2>/dev/null || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# start_window_manager [RC_FILE]: openbox on $DISPLAY, with its stock
# configuration or RC_FILE; returns once it manages windows (it has
# announced itself on the root window and frames a window mapped then).
start_window_manager() {
  openbox --sm-disable ${1:+--config-file "$1"} >/dev/null 2>&1 & wm_pid=$!
  at_exit 'stop_by_pid "$wm_pid"'
  local announced=""
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { announced=yes; break; }
    kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start"
    sleep 0.1
  done
  [ -n "$announced" ] || fail "openbox did not take over the display"
  wait_until_windows_are_framed || fail "openbox framed no window"
}

# wait_until_windows_are_framed: openbox announces itself before it has
# taken over the windows already there, and a window mapped in between
# stays unmapped for good. A probe window (xlogo) is mapped, again while it
# stays unmapped, until openbox has framed it (set its _NET_FRAME_EXTENTS).
wait_until_windows_are_framed() {
  local probe id="" framed=""
  xlogo -name dravik-wm-probe -geometry 16x16 >/dev/null 2>&1 & probe=$!
  for _ in $(seq 100); do
    [ -n "$id" ] || id="$(xdotool search --classname '^dravik-wm-probe$' 2>/dev/null | head -1)"
    if [ -n "$id" ]; then
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && { framed=yes; break; }
      xwininfo -id "$id" 2>/dev/null | grep -q IsUnMapped && { xdotool windowmap "$id" 2>/dev/null || true; }
    fi
    sleep 0.1
  done
  stop_by_pid "$probe"
  [ -n "$framed" ]
}

# focus_window ID: gives ID the focus the way the desktop at hand does: a
# window manager activates it (and raises it, as a click or Alt+Tab would);
# without one the keyboard focus is set on it directly.
focus_window() {
  if [ -n "$wm_pid" ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

# start_other_application: another X application ($other_window), which
# takes the focus as it opens.
start_other_application() {
  other_log="$(mktemp)"
  at_exit 'rm -f "$other_log"'
  xedit -name dravik-other-application >"$other_log" 2>&1 & other_pid=$!
  at_exit 'stop_by_pid "$other_pid"'
  # Only a guard against a hang: on a loaded machine it shows within seconds.
  # A search that meets a window going away meanwhile fails (BadWindow), so
  # it is asked again.
  other_window=""
  local deadline=$((SECONDS + 60))
  while [ -z "$other_window" ] && [ "$SECONDS" -lt "$deadline" ]; do
    other_window="$(xdotool search --onlyvisible --classname '^dravik-other-application$' 2>/dev/null | head -1)" \
      || true
    [ -n "$other_window" ] || sleep 0.1
  done
  if [ -z "$other_window" ]; then
    kill -0 "$other_pid" 2>/dev/null || fail "the other application ended: $(cat "$other_log")"
    fail "the other application runs but showed no window in 60 s: $(xdotool search --name . 2>/dev/null | wc -l) windows"
  fi
  focus_window "$other_window"
}

# switch_to_other_application: the focus moves to the other application,
# which is started on first use.
switch_to_other_application() {
  if [ -z "$other_window" ]; then start_other_application; else focus_window "$other_window"; fi
}
