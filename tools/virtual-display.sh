# Sourced by the scripts that run Wine programs: a virtual X display of their
# own when none is set.
#   start_virtual_display NAME   sets DISPLAY and xvfb_pid (left empty when a
#                                display was set already); NAME is for errors
#   stop_virtual_display         ends the display started here, if any
xvfb_pid=

start_virtual_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local num
  # Xvfb picks a free display number and writes it to fd 1 once it is ready.
  exec 5< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
  xvfb_pid=$!
  if ! read -r -t 20 num <&5; then
    exec 5<&-
    echo "$1: Xvfb did not start" >&2
    return 1
  fi
  exec 5<&-
  export DISPLAY=":$num"
}

stop_virtual_display() {
  [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null || return 0
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  return 0
}
