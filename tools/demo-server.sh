# Sourced by the scripts that run the demo trading server: starts it on a
# free loopback port.
#   start_demo_server BIN LOG [OPTIONS...]
#       runs BIN --port 0 OPTIONS in the background with its output in LOG,
#       waits up to 10 s for it to listen, and sets demo_server_pid and port;
#       returns 1 (with the log on standard error) when it does not listen
start_demo_server() {
  local bin=$1 log=$2
  shift 2
  "$bin" --port 0 "$@" >"$log" 2>&1 &
  demo_server_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/^listening 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n1)
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "the demo server did not start" >&2
  cat "$log" >&2
  return 1
}
