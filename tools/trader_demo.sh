#!/usr/bin/env bash
# The trading screen in the demo: starts the demo trading server with moving
# prices and zm_trader.exe against it (which starts ZMX.exe and logs in), then
# trades by real clicks and keystrokes on the (virtual) display: buys a stock
# picked from the combo with a typed quantity, waits for the fill and the
# refreshed holdings, sells part of it, tries an order the server refuses,
# and closes the window. Screenshots along the way, into WINDOWS_BUILD/screenshots/:
#
#   trader-login.png    logged in, the holdings shown
#   trader-combo.png    the stock combo's drop-down list open
#   trader-fill.png     after the fill, on the fills page
#   trader-refusal.png  the refusal on the messages page
#
# Usage: tools/trader_demo.sh [NATIVE_BUILD [WINDOWS_BUILD]]
# Needs the native demo server, the Windows build (ZMX.exe, ZMCommDEC.dll,
# ZMZone.dll, zm_trader.exe), xdotool, ImageMagick's import, and Xvfb when
# DISPLAY is unset. Ends every process it starts.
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
for f in "$server_bin" "$wine_run" "$bin/ZMX.exe" "$bin/ZMZone.dll" "$bin/zm_trader.exe"; do
  [ -e "$f" ] || { echo "trader demo: missing $f" >&2; exit 1; }
done
for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "trader demo: $tool is needed" >&2; exit 1; }
done
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/zm-trader.XXXXXX")
SEQ=2

server_pid= trader_pid= port=
cleanup() {
  set +e
  for p in $trader_pid $server_pid; do kill "$p" 2>/dev/null; done
  # A ZMX that outlived the screen: the one started with our server's port.
  if [ -n "$port" ]; then
    # Arguments stand NUL-separated in /proc: compared with spaces between.
    for f in /proc/[0-9]*/cmdline; do
      c=$(tr '\0' ' ' 2>/dev/null <"$f") || continue
      [[ $c == *"ZMX.exe 127.0.0.1 $port $SEQ "* ]] && kill "${f//[^0-9]/}" 2>/dev/null
    done
  fi
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

start_virtual_display trader-demo || exit 1

# ---- the screen's lines ------------------------------------------------------

# Shows the screen's new lines since the last call (not its layout), readably.
shown=0
show_new() {
  local total line
  total=$(wc -l <"$work/trader.log")
  while IFS= read -r line; do
    case "$line" in
      layout*|size*|recv*) ;;
      send*) printf 'screen→ZMX  %s\n' "${line#send }" ;;
      grid*) printf 'screen      %s\n' "$line" ;;
      "") ;;
      *) printf 'screen      %s\n' "$line" ;;
    esac
  done < <(sed -n "$((shown + 1)),${total}p" "$work/trader.log" | tr -d '\r')
  shown=$total
}

# Waits until a line of the screen matches the (grep) pattern, after line
# `from` (default: anywhere); shows what comes meanwhile.
wait_line() {  # pattern [seconds]
  local pattern=$1 deadline=$((SECONDS + ${2:-30}))
  while ((SECONDS < deadline)); do
    show_new
    grep -q -- "$pattern" "$work/trader.log" && return 0
    sleep 0.2
  done
  show_new
  echo "trader demo: no \"$pattern\" within ${2:-30} s" >&2
  return 1
}

# Lines after a mark only: waits for a pattern among the lines added since.
mark() { mark_at=$(wc -l <"$work/trader.log"); }
wait_new() {  # pattern [seconds]
  local pattern=$1 deadline=$((SECONDS + ${2:-30}))
  while ((SECONDS < deadline)); do
    show_new
    tail -n +"$((mark_at + 1))" "$work/trader.log" | grep -q -- "$pattern" && return 0
    sleep 0.2
  done
  show_new
  echo "trader demo: no \"$pattern\" within ${2:-30} s" >&2
  return 1
}

# The latest place of a zone on screen: "L T R B".
zone() { grep "^layout $1 " "$work/trader.log" | tail -n 1 | tr -d '\r' | cut -d' ' -f3-; }

click_zone() {  # zone sentence
  local l t r b
  read -r l t r b <<<"$(zone "$1")"
  [ -n "$b" ] || { echo "trader demo: no zone $1" >&2; return 1; }
  echo "demo        클릭: $2"
  xdotool mousemove $(((l + r) / 2)) $(((t + b) / 2)) click 1
  sleep 0.3
}

click_at() {  # x y sentence
  echo "demo        클릭: $3"
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
}

type_qty() {  # text
  click_zone qty "수량 칸"
  echo "demo        입력: $1"
  xdotool key --delay 20 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 60 "$1"
}

# The combo's list opens under it, 20 pixels per item.
pick_stock() {  # item sentence
  local l t r b
  click_zone combo "종목 콤보"
  sleep 0.4
  read -r l t r b <<<"$(zone combo)"
  click_at $((l + 40)) $((b + 20 * $1 + 10)) "$2"
}

shot() {  # name
  local l t r b
  read -r l t r b <<<"$(zone client)"
  sleep 0.4
  import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$out/$1.png"
  echo "demo        화면: $out/$1.png"
}

# ---- the session ---------------------------------------------------------------

start_demo_server "$server_bin" "$work/server.log" --moving-prices 20261212 || exit 1
server_pid=$demo_server_pid
echo "server      데모 서버 (가격 변동) 127.0.0.1:$port"

: >"$work/trader.log"
"$wine_run" "$bin/zm_trader.exe" --script --port "$port" --seq "$SEQ" >"$work/trader.log" 2>"$work/trader.err" &
trader_pid=$!

wait_line '^login 1' 90
wait_line '^grid holdings 1:' 20
sleep 0.5
shot trader-login

# A buy of SK하이닉스 (the combo's second item), 5 shares.
# The drop-down open, for the picture, then the choice.
click_zone combo "종목 콤보"
sleep 0.4
shot trader-combo
read -r l t r b <<<"$(zone combo)"
click_at $((l + 40)) $((b + 20 * 1 + 10)) "SK하이닉스"
type_qty 5
click_zone buy "매수"
mark
click_zone order "주문"
wait_new '^fill SC1 .* 000660 5 '
wait_new '^grid holdings 2: 000660|SK하이닉스|5|'
shot trader-fill

# Sell 2 of them.
type_qty 2
click_zone sell "매도"
mark
click_zone order "주문"
wait_new '^fill SC1 .*매도 000660 2 '
wait_new '^grid holdings 2: 000660|SK하이닉스|3|'

# 100000 shares are more than the cash buys: the server refuses.
type_qty 100000
click_zone buy "매수"
mark
click_zone order "주문"
wait_new '^refused '
click_zone tab2 "메시지 탭"
wait_new '^tab 2'
shot trader-refusal

# Alt+F4 closes the window; the screen sends 2137 and ZMX ends with it.
click_zone account "계좌 표시줄"
echo "demo        키: Alt+F4 (창 닫기)"
mark
xdotool key alt+F4
wait_new '^closed' 40
for _ in $(seq 100); do kill -0 "$trader_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$trader_pid" 2>/dev/null && echo "trader demo: the screen still runs" >&2 || trader_pid=
show_new
