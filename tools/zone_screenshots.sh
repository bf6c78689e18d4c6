#!/usr/bin/env bash
# Screenshots of the zone gallery (zm_zones.exe) at three scales of its
# 800 x 600 design, taken from the (virtual) display:
#
#   zones-1.0.png   client area 800 x 600
#   zones-1.5.png   client area 1200 x 900, the stock combo's list open
#   zones-0.5.png   client area 400 x 300
#
# Usage: tools/zone_screenshots.sh [WINDOWS_BUILD]
#        (default build/windows under the repository)
# Needs the Windows build of zm_zones.exe, ImageMagick's import and convert,
# and Xvfb when DISPLAY is unset. Writes the PNGs into
# WINDOWS_BUILD/screenshots/ and prints their paths. Every process it starts
# is ended before it returns.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$repo/tools/virtual-display.sh"
windows=$(cd "${1:-$repo/build/windows}" && pwd)
wine_run=$windows/wine-run
gallery=$windows/bin/zm_zones.exe
out=$windows/screenshots
for f in "$wine_run" "$gallery"; do
  [ -f "$f" ] || { echo "zone_screenshots: missing $f" >&2; exit 1; }
done
command -v import >/dev/null && command -v convert >/dev/null ||
  { echo "zone_screenshots: ImageMagick's import and convert are needed" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)

gallery_pid=
cleanup() {
  set +e
  exec 7>&- 2>/dev/null
  if [ -n "$gallery_pid" ]; then
    kill "$gallery_pid" 2>/dev/null
    wait "$gallery_pid" 2>/dev/null
  fi
  WINEPREFIX=${ZM_WINEPREFIX:-$windows/wineprefix} wineserver -k 2>/dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display zone_screenshots || exit 1

# The gallery reads our commands from a pipe (fd 7) and answers into a log.
mkfifo "$work/in"
"$wine_run" "$gallery" <"$work/in" >"$work/out" 2>"$work/err" &
gallery_pid=$!
exec 7>"$work/in"

# Waits for a line of the log that starts with $1 (a grep pattern) and comes
# after the lines already taken; leaves it in $line.
lines_seen=0
line=
wait_line() {
  local prefix=$1 found
  for _ in $(seq 300); do
    found=$(tail -n +"$((lines_seen + 1))" "$work/out" | tr -d '\r' | grep -n -m1 "^\($prefix\)" || true)
    if [ -n "$found" ]; then
      lines_seen=$((lines_seen + ${found%%:*}))
      line=${found#*:}
      return 0
    fi
    sleep 0.1
  done
  echo "zone_screenshots: no \"$prefix\" from the gallery" >&2
  cat "$work/out" "$work/err" >&2
  exit 1
}

# Sends a command and waits for its answer, left in $line.
send() {
  echo "$*" >&7
  wait_line "ok $1\|error"
  case $line in error*) echo "zone_screenshots: $* -> $line" >&2; exit 1 ;; esac
}

wait_line ready
# The holdings sorted by quantity (the header's sort mark) with a row
# selected, as a user leaves them after two clicks.
send click 265 132
send click 100 178
for shot in "1.0 800 600" "1.5 1200 900" "0.5 400 300"; do
  read -r name cx cy <<<"$shot"
  send size "$cx" "$cy"
  # At 1.5 the stock combo's list is open over what lies beneath it.
  if [ "$name" = 1.5 ]; then send combo open 1; else send combo close 1; fi
  # A mouse over the first label, so its lit look is in the picture too.
  send move 40 30
  sleep 0.5
  send where
  read -r _ _ l t r b <<<"$line"
  import -window root "$work/root.png"
  convert "$work/root.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/zones-$name.png"
  echo "$out/zones-$name.png"
done
send quit
exec 7>&-
wait "$gallery_pid" 2>/dev/null || true
gallery_pid=
