#!/usr/bin/env bash
# Screenshots of the ZMX login screen, taken from the (virtual) display while
# the real program runs against the demo trading server:
#
#   login.png      the login step, the three fields filled in
#   autologin.png  the automatic-login presentation (half a second on)
#   accounts.png   the account step with three accounts
#
# Usage: tools/screenshots.sh [NATIVE_BUILD [WINDOWS_BUILD]]
#        (defaults build/native and build/windows under the repository)
# Needs the native demo server and the Windows build (ZMX.exe, zm_client.exe,
# zm_probe.exe), ImageMagick's import and convert, and Xvfb when DISPLAY is
# unset. Writes the PNGs into WINDOWS_BUILD/screenshots/ and prints their
# paths. Every process it starts is ended before it returns.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/tools/virtual-display.sh"
. "$repo/tools/demo-server.sh"
native=$(cd "${1:-$repo/build/native}" && pwd)
windows=$(cd "${2:-$repo/build/windows}" && pwd)
server_bin=$native/tools/demo_server/zm_demo_server
wine_run=$windows/wine-run
bin=$windows/bin
out=$windows/screenshots
for f in "$server_bin" "$wine_run" "$bin/ZMX.exe" "$bin/zm_client.exe" "$bin/zm_probe.exe"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "screenshots: missing $f" >&2; exit 1; }
done
command -v import >/dev/null && command -v convert >/dev/null ||
  { echo "screenshots: ImageMagick's import and convert are needed" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)

pids=()
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  # Wine programs of this build's own prefix that are still up.
  WINEPREFIX=${ZM_WINEPREFIX:-$windows/wineprefix} wineserver -k 2>/dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display screenshots || exit 1

probe() { "$wine_run" "$bin/zm_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }

# Starts the demo server with the given options; sets port.
start_server() {
  start_demo_server "$server_bin" "$work/server.log" "$@" || exit 1
  pids+=("$demo_server_pid")
}

# Starts the sample client, which starts ZMX.exe; its standard input stays
# open on a pipe of ours (fd 7) until stop_client.
start_client() {
  local seq=$1
  rm -f "$work/client.in"
  mkfifo "$work/client.in"
  "$wine_run" "$bin/zm_client.exe" --port "$port" --seq "$seq" --stay <"$work/client.in" >"$work/client.log" 2>&1 &
  client_pid=$!
  pids+=("$client_pid")
  exec 7>"$work/client.in"
  echo "!wait-frame 30000" >&7
  for _ in $(seq 300); do
    grep -q '^frame ' "$work/client.log" && return 0
    sleep 0.1
  done
  echo "screenshots: ZMX did not show its frame" >&2
  cat "$work/client.log" >&2
  exit 1
}

# Closes ZMX through the client (2137) and waits for both to end.
stop_client() {
  echo "!send-2137" >&7
  echo "!wait-zmx-exit 15000" >&7
  exec 7>&-
  for _ in $(seq 200); do
    kill -0 "$client_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$client_pid" 2>/dev/null || true
  wait "$client_pid" 2>/dev/null || true
}

# The view's rectangle on screen, "L T R B".
view_rect() {
  local title=$1
  probe --title "$title" --child 59648 --rect | sed -n 's/^rect //p'
}

# Saves the view of the frame titled $1 as $2.
capture() {
  local title=$1 file=$2 rect l t r b
  rect=$(view_rect "$title")
  read -r l t r b <<<"$rect"
  [ -n "${b:-}" ] || { echo "screenshots: no view for $title" >&2; exit 1; }
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$file"
  echo "$file"
}

# 1. No answer to the announcement: the view stays on its login step, and
#    half a second on shows the automatic-login presentation.
seq=7
title="주마로V1.5($seq)"
start_server --no-answer 6001
start_client "$seq"
sleep 2
capture "$title" "$out/autologin.png"
# The login step as the user fills it in: the presentation undone from
# outside (boxes cleared, fields shown again) and the fields typed in.
probe --title "$title" --child 59648 --child 105 --send 0x00F1 0 0 >/dev/null   # BM_SETCHECK
probe --title "$title" --child 59648 --child 106 --send 0x00F1 0 0 >/dev/null
probe --title "$title" --child 59648 --child 101 --set-text "demo01" >/dev/null
probe --title "$title" --child 59648 --child 102 --set-text "secret" >/dev/null
probe --title "$title" --child 59648 --child 103 --set-text "cert-pw" >/dev/null
for id in 101 102 103; do probe --title "$title" --child 59648 --child "$id" --show 1 >/dev/null; done
probe --title "$title" --child 59648 --redraw >/dev/null
sleep 0.5
capture "$title" "$out/login.png"
stop_client
kill "${pids[0]}" 2>/dev/null || true
wait "${pids[0]}" 2>/dev/null || true
pids=()

# 2. Three accounts: the account step waits for the user.
seq=8
title="주마로V1.5($seq)"
start_server --accounts "10012345601|10012345602|10012345603"
start_client "$seq"
for _ in $(seq 100); do
  probe --title "$title" --child 59648 --child 107 --combo | grep -q '^combo 3 ' && break
  sleep 0.2
done
sleep 1
capture "$title" "$out/accounts.png"
stop_client
