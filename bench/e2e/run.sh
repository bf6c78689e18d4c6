#!/usr/bin/env bash
# End-to-end benchmark of ZMX.exe under Wine, run by hand: starts the demo
# trading server and a virtual display, runs zm_bench_client.exe (which starts
# ZMX.exe and logs in), prints its figures, the CPU each process used per
# phase, and ZMX's memory (VmRSS, VmHWM) through a long run.
#
#   bash bench/e2e/run.sh
#   REQUESTS=N   requests per phase (default 2000)
#   WINDOW=W     outstanding requests when pipelined (default 16)
#   LONG=N       requests of the long run (default 100000; 0: none)
#   EVERY=K      memory sample every K answers of the long run (default 10000)
#   BUY_SELL=1   orders are buys and sells (fill notices, refresh queries)
#                instead of IDX 8 queries
#   NATIVE_BUILD=dir WINDOWS_BUILD=dir   builds to use (default build/native,
#                build/windows; configured with their presets when missing)
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
. tools/virtual-display.sh
NATIVE_BUILD=${NATIVE_BUILD:-$top/build/native}
WINDOWS_BUILD=${WINDOWS_BUILD:-$top/build/windows}
REQUESTS=${REQUESTS:-2000}
WINDOW=${WINDOW:-16}
LONG=${LONG:-100000}
EVERY=${EVERY:-10000}
JOBS=${JOBS:-2}
SEQ=9

build() {  # preset dir targets...
  local preset=$1 dir=$2
  shift 2
  [ -f "$dir/build.ninja" ] || cmake --preset "$preset" -B "$dir" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target "$@" | tail -n 1
}
build native "$NATIVE_BUILD" zm_demo_server
build windows "$WINDOWS_BUILD" ZMX zmcommdec zm_bench_client

work=$(mktemp -d "${TMPDIR:-/tmp}/zm-bench.XXXXXX")
server_pid= client_pid= zmx_pid= wineserver_pid=
export WINEPREFIX=${ZM_WINEPREFIX:-$WINDOWS_BUILD/wineprefix}

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }
cleanup() {
  set +e
  for p in $client_pid $zmx_pid $server_pid; do alive "$p" && kill "$p" 2>/dev/null; done
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_virtual_display run.sh || exit 1

# The server's packet log would cost it a write per packet; it goes to a file.
"$NATIVE_BUILD/tools/demo_server/zm_demo_server" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 50); do grep -q '^listening' "$work/server.log" && break; sleep 0.1; done
port=$(sed -n 's/^listening 127.0.0.1://p' "$work/server.log")
[ -n "$port" ] || { echo "run.sh: the demo server did not start" >&2; exit 1; }

# ---- per-process figures ----------------------------------------------------

clk=$(getconf CLK_TCK)
# The Linux pid of a process whose command line (words joined by blanks)
# holds the text, or of a Wine process of our prefix whose command line does.
find_pid() {  # text [environment entry]
  local f p words
  for f in /proc/[0-9]*/cmdline; do
    p=${f#/proc/}; p=${p%/cmdline}
    words=$(tr '\0' ' ' 2>/dev/null <"$f") || continue
    [[ $words == *"$1"* ]] || continue
    [ -z "${2:-}" ] || grep -qzxF "$2" "/proc/$p/environ" 2>/dev/null || continue
    echo "$p"
    return 0
  done
  return 0
}
ticks() {  # pid → user + system clock ticks
  [ -n "$1" ] && [ -r "/proc/$1/stat" ] || { echo 0; return; }
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  set -- $stat
  echo $((${12} + ${13}))
}
memory() {  # label
  [ -n "$zmx_pid" ] || return 0
  local rss hwm
  rss=$(sed -n 's/^VmRSS:[[:space:]]*//p' "/proc/$zmx_pid/status")
  hwm=$(sed -n 's/^VmHWM:[[:space:]]*//p' "/proc/$zmx_pid/status")
  printf '  memory of ZMX.exe %-22s VmRSS %10s  VmHWM %10s\n' "$1" "$rss" "$hwm"
}
declare -A t0
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }
mark() {
  t0[when]=$(now_ms)
  t0[zmx]=$(ticks "$zmx_pid") t0[client]=$(ticks "$client_pid")
  t0[wineserver]=$(ticks "$wineserver_pid") t0[server]=$(ticks "$server_pid")
}
cpu() {
  local ms=$(( $(now_ms) - t0[when] )) out= name pid
  ((ms > 0)) || return 0
  for name in zmx client wineserver server; do
    case $name in zmx) pid=$zmx_pid ;; client) pid=$client_pid ;; wineserver) pid=$wineserver_pid ;; server) pid=$server_pid ;; esac
    out+=$(printf '  %s %3d%%' "$name" $(( ($(ticks "$pid") - t0[$name]) * 100000 / clk / ms )))
  done
  echo "  CPU of one core:$out"
}

# ---- the run ----------------------------------------------------------------

args=(--port "$port" --seq "$SEQ" --requests "$REQUESTS" --window "$WINDOW" --long "$LONG" --every "$EVERY")
[ -n "${BUY_SELL:-}" ] && args+=(--buy-sell)
echo "zm_bench_client.exe ${args[*]}   ($(nproc) cores; other load: $(cut -d' ' -f1-3 /proc/loadavg))"
mkfifo "$work/out"
"$WINDOWS_BUILD/wine-run" "$WINDOWS_BUILD/bin/zm_bench_client.exe" "${args[@]}" >"$work/out" 2>"$work/client.err" &
client_pid=$!
code=0
while IFS= read -r line; do
  case "$line" in
    "started ZMX"*)
      echo "$line"
      for _ in $(seq 50); do
        zmx_pid=$(find_pid "ZMX.exe 127.0.0.1 $port $SEQ")
        [ -n "$zmx_pid" ] && break
        sleep 0.2
      done
      wineserver_pid=$(find_pid wineserver "WINEPREFIX=$WINEPREFIX")
      echo "  ZMX.exe is pid $zmx_pid on Linux; wineserver ${wineserver_pid:-not found}"
      ;;
    "phase-start"*) mark ;;
    "phase-end long") cpu; memory "after the long run" ;;
    "phase-end"*) cpu ;;
    "progress 0") memory "at the start" ;;
    "progress "*) memory "after ${line#progress } requests" ;;
    *) echo "$line" ;;
  esac
done <"$work/out"
wait "$client_pid" || code=$?
client_pid=
[ "$code" = 0 ] || { echo "run.sh: the bench client ended with $code" >&2; tail -n 5 "$work/client.err" >&2; }
exit "$code"
