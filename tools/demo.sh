#!/usr/bin/env bash
# The demo: one command from a fresh checkout. Installs what is missing, builds
# the demo trading server (native) and ZMX.exe with its peers (Windows), starts
# the server on a free loopback port and, under Wine, the sample client, which
# starts ZMX.exe. Then it walks through a trading session and shows every
# packet as a readable line, from both ends:
#
#   client→ZMX   what the sample client hands the gateway (WM_COPYDATA 2027)
#   ZMX→server   what the demo server received
#   server→ZMX   what the demo server sent
#   ZMX→client   what the client got back (2027 answers, 2144 events)
#
# Then it takes the screenshots of the login screen, runs the trading screen
# zm_trader.exe against a demo server with moving prices by real clicks and
# keystrokes (tools/trader_demo.sh: a buy, its fill, a sell, a refusal, the
# close, with four screenshots), and ends every process it started.
#
#   bash tools/demo.sh
#   NATIVE_BUILD=dir WINDOWS_BUILD=dir bash tools/demo.sh   other build dirs
#   JOBS=N          build jobs (default 2)
#   DEMO_SKIP_BUILD=1   use the builds as they are
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
. tools/virtual-display.sh
NATIVE_BUILD=${NATIVE_BUILD:-$top/build/native}
WINDOWS_BUILD=${WINDOWS_BUILD:-$top/build/windows}
JOBS=${JOBS:-2}
SEQ=1

note() { printf '==== %s\n' "$*"; }

# ---- install and build ------------------------------------------------------

note "packages"
bash tools/install-deps.sh

# Configure a preset into its dir (the preset's own or an override) and build
# only the targets the demo needs.
build() {  # preset dir targets...
  local preset=$1 dir=$2
  shift 2
  local t0=$SECONDS
  if [ "$dir" = "$top/build/$preset" ]; then
    cmake --preset "$preset" >"$top/build/demo-$preset-configure.log" 2>&1 ||
      { cat "$top/build/demo-$preset-configure.log"; return 1; }
    cmake --build --preset "$preset" -j "$JOBS" --target "$@" | tail -n 1
  else
    mkdir -p "$dir"
    cmake --preset "$preset" -B "$dir" >"$dir/demo-configure.log" 2>&1 ||
      { cat "$dir/demo-configure.log"; return 1; }
    cmake --build "$dir" -j "$JOBS" --target "$@" | tail -n 1
  fi
  echo "   $preset: $* ($((SECONDS - t0)) s)"
}

if [ -z "${DEMO_SKIP_BUILD:-}" ]; then
  mkdir -p "$top/build"
  note "build (native: demo server; windows: ZMX.exe and its peers)"
  build native "$NATIVE_BUILD" zm_demo_server
  # The screenshots look at ZMX's windows through the test probe.
  build windows "$WINDOWS_BUILD" ZMX zmcommdec zmxlive zm_client zm_probe
  # The trading screen, when the zone library has what it is built from.
  if ninja -C "$WINDOWS_BUILD" -t targets all 2>/dev/null | grep -q '^zm_trader:'; then
    build windows "$WINDOWS_BUILD" zm_trader
  fi
fi

server_exe=$NATIVE_BUILD/tools/demo_server/zm_demo_server
bin=$WINDOWS_BUILD/bin
wine_run=$WINDOWS_BUILD/wine-run
for f in "$server_exe" "$bin/ZMX.exe" "$bin/ZMCommDEC.dll" "$bin/ZMXLive.exe" "$bin/zm_client.exe" "$wine_run"; do
  [ -e "$f" ] || { echo "demo: missing $f" >&2; exit 1; }
done

# ---- processes --------------------------------------------------------------

run_start=$SECONDS
work=$(mktemp -d "${TMPDIR:-/tmp}/zm-demo.XXXXXX")
server_pid= client_pid= live_pid=
export WINEPREFIX=${ZM_WINEPREFIX:-$WINDOWS_BUILD/wineprefix}
export ZM_WINEPREFIX=$WINEPREFIX

# Processes of our Wine prefix (the Wine server and its services among them):
# found by the prefix in their environment.
prefix_pids() {
  grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null | sed 's|/proc/\([0-9]*\)/environ|\1|'
  return 0
}
# When the prefix was idle before, everything that runs in it afterwards is ours.
prefix_was_idle=1
[ -z "$(prefix_pids)" ] || prefix_was_idle=

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

cleanup() {
  set +e
  exec 4>&- 2>/dev/null
  local p
  for p in $client_pid $live_pid $server_pid; do alive "$p" && kill "$p" 2>/dev/null; done
  # A ZMX that outlived its client: the one started with our server's port.
  if [ -n "${port:-}" ]; then
    # Arguments stand NUL-separated in /proc: compared with spaces between.
    for f in /proc/[0-9]*/cmdline; do
      c=$(tr '\0' ' ' 2>/dev/null <"$f") || continue
      [[ $c == *"ZMX.exe 127.0.0.1 $port $SEQ "* ]] && kill "${f//[^0-9]/}" 2>/dev/null
    done
  fi
  if [ -n "$prefix_was_idle" ]; then
    # The Wine server ends by itself a few seconds after its last program.
    for _ in $(seq 50); do [ -z "$(prefix_pids)" ] && break; sleep 0.2; done
    for p in $(prefix_pids); do kill "$p" 2>/dev/null; done
  fi
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_virtual_display demo || exit 1
[ -z "$xvfb_pid" ] || echo "   virtual display $DISPLAY"

# Every line of the server and the client arrives on one stream, tagged by its
# source, in the order they happen.
mkfifo "$work/events" "$work/client.in"
exec 3<>"$work/events"

"$server_exe" --port 0 --accounts 12345678 > >(exec sed -u 's/^/S /' >"$work/events") 2>"$work/server.err" &
server_pid=$!

# ---- reading the exchange ---------------------------------------------------

field() {  # name line → value of the first such field
  local re="<$1>([^<]*)</$1>"
  [[ $2 =~ $re ]] && printf '%s' "${BASH_REMATCH[1]}"
  return 0
}

# "code|name|qty|price\n..." → "name(code) qty주, ..."
holdings_text() {
  local data=${1//\\n/$'\n'} out= code name qty rest
  while IFS='|' read -r code name qty rest; do
    [ -n "$code" ] || continue
    out+="${out:+, }$name($code) ${qty}주"
  done <<<"$data"
  printf '%s' "${out:-없음}"
}

# "acct|cash|value|total\n" → "예수금 … 평가 … 합계 …"
balance_text() {
  local acct cash value total
  IFS='|' read -r acct cash value total <<<"${1%%\\n*}"
  printf '계좌 %s: 예수금 %s, 평가 %s, 합계 %s' "$acct" "$cash" "$value" "$total"
}

order_text() {  # packet → "매수 삼성전자(005930) 2주"
  local idx code qty side
  idx=$(field IDX "$1"); code=$(field CODE "$1"); qty=$(field QTY "$1")
  case $idx in 1) side=매수 ;; 2) side=매도 ;; *) side="주문 $idx" ;; esac
  printf '%s %s %s주' "$side" "$code" "$qty"
}

# One readable sentence for a packet; $1 says who sent it.
sentence() {  # from packet
  local from=$1 p=$2 gbn idx
  gbn=$(field GBN "$p"); idx=$(field IDX "$p")
  case "$from/$gbn" in
    */1001)
      if [ "$from" = client ]; then echo "로그인 상태 요청"
      else echo "로그인 상태: IsLogin $(field IsLogin "$p"), CERT $(field CERT "$p")"; fi ;;
    client/1003) case $idx in
        101) echo "잔고 조회 요청" ;; 104) echo "예수금 조회 요청" ;; *) echo "조회 요청 $idx" ;; esac ;;
    client/1006) echo "주문: $(order_text "$p")" ;;
    zmx/1003) case $idx in
        101) echo "잔고: $(holdings_text "$(field DATA "$p")")" ;;
        104) echo "예수금: $(balance_text "$(field DATA "$p")")" ;;
        *) echo "조회 결과 $idx" ;; esac ;;
    zmx/1006) echo "주문 결과 $(field RESULT "$p"): $(order_text "$p"), 주문번호 $(field ODRNO "$p"), 금액 $(field AMNY "$p")원" ;;
    zmx/1002) echo "체결 통보 ($(field RES "$p")): $(field GUBUN "$p") $(field CODE "$p") $(field QTY "$p")주 @ $(field PRICE "$p")원" ;;
    zmx/1004) echo "주문 거부: $(field R_CODE "$p") — $(field R_MSG "$p")" ;;
    zmx/8003) echo "보유종목 이벤트: $(field HOLD_STOCK "$p")" ;;
    */1007) echo "전달 요청 (TRNO $(field TRNO "$p"))" ;;
    to-server/6001) echo "세션 알림 (일련번호 $(field ZMSEQ "$p"), $(field SF "$p"))" ;;
    to-server/6003) case $idx in
        1) echo "계좌 확인 $(field ACCTNO "$p")" ;; 2) echo "잔고 조회" ;; 7) echo "예수금 조회" ;;
        *) echo "조회 $idx" ;; esac ;;
    to-server/6002) echo "주문 $(order_text "$p")" ;;
    to-server/900000) echo "연결 유지" ;;
    from-server/6001) echo "계좌 목록: $(field ACCTNO "$p")" ;;
    from-server/6003) case $idx in
        1) [ "$(field RTN "$p")" = OK ] && echo "계좌 확인됨" || echo "계좌 거부: $(field RTN "$p")" ;;
        2) echo "잔고: $(holdings_text "$(field DATA "$p")")" ;;
        7) echo "예수금: $(balance_text "$(field DATA "$p")")" ;;
        *) echo "조회 결과 $idx" ;; esac ;;
    from-server/6002)
      if [ "$(field RESULT "$p")" = OK ]; then echo "주문 체결: 주문번호 $(field ODRNO "$p"), 금액 $(field AMNY "$p")원"
      else echo "주문 거부: $(field RESULT "$p")"; fi ;;
    from-server/6004) echo "체결 통보: $(field GUBUN "$p") $(field CODE "$p") $(field QTY "$p")주 @ $(field PRICE "$p")원" ;;
    *) echo "종류 $gbn" ;;
  esac
}

show() {  # tag sentence packet
  printf '%s  %s  %s\n' "$1" "$2" "$3"
}

# Prints one line of the event stream readably and keeps it in `history`.
port= zmx_exited=
history=()
mark=0
render() {
  local line=$1 src=${1%% *} rest=${1#* }
  history+=("$line")
  case "$src" in
    S) case "$rest" in
        listening*) port=${rest##*:}; echo "server      데모 서버 대기 중 127.0.0.1:$port" ;;
        connected*) echo "server      ZMX 접속 (${rest#connected })" ;;
        closed*) echo "server      연결 끊김 ${rest#closed }" ;;
        recv*) local p=${rest#recv }; p=${p%% (keep-alive*}; show "ZMX→server" "$(sentence to-server "$p")" "$p" ;;
        send*) local p=${rest#send }; show "server→ZMX" "$(sentence from-server "$p")" "$p" ;;
        *) echo "server      $rest" ;;
      esac ;;
    C) case "$rest" in
        "2027 "*|"2144 "*)
          local dw=${rest%% *} p=${rest#* * }
          show "ZMX→client" "$(sentence zmx "$p") [${dw}]" "$p" ;;
        window*) echo "client      클라이언트 창 \"주마로-모의투자\" ${rest#window }" ;;
        "started ZMX"*) echo "client      ZMX.exe 시작 (pid ${rest##* })" ;;
        frame*) echo "client      ZMX 창 \"주마로V1.5($SEQ)\" ${rest#frame }" ;;
        2137) echo "client      종료 요청 2137 받음" ;;
        zmx-exited*) zmx_exited=1; echo "client      ZMX 종료 (종료 코드 ${rest##* })" ;;
        *) echo "client      $rest" ;;
      esac ;;
    *) echo "$line" ;;
  esac
}

# Reads the next whole line of the event stream into `event`; false when none
# is complete within the seconds given. A read that times out mid-line keeps
# what it got, so the line's start is not lost.
partial_event=
next_event() {  # seconds
  local chunk=
  if IFS= read -r -t "$1" chunk <&3; then
    event=$partial_event$chunk
    partial_event=
    return 0
  fi
  partial_event+=$chunk
  return 1
}

# Waits for an event that matches the pattern (a bash glob), among those since
# `mark` (the last request sent, or the last match), showing every new one.
# The mark moves past the match; false on time-out.
expect() {  # pattern [seconds]
  local pattern=$1 deadline=$((SECONDS + ${2:-20})) i
  for ((i = mark; i < ${#history[@]}; i++)); do
    [[ ${history[i]} == $pattern ]] && { mark=$((i + 1)); return 0; }
  done
  while ((SECONDS < deadline)); do
    if next_event 1; then
      render "$event"
      [[ $event == $pattern ]] && { mark=${#history[@]}; return 0; }
    fi
  done
  echo "demo: no \"$pattern\" within ${2:-20} s" >&2
  return 1
}

now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }

# Shows whatever arrives during the next `ms` milliseconds.
settle() {  # ms
  local end=$(($(now_ms) + $1))
  while (($(now_ms) < end)); do
    next_event 0.1 && render "$event"
  done
  return 0
}

send() {  # sentence packet
  show "client→ZMX" "$1" "$2"
  mark=${#history[@]}
  printf '%s\n' "$2" >&4
}

# ---- the session ------------------------------------------------------------

note "exchange (server: demo server, client: sample client under Wine)"
expect 'S listening *' 10

# The companion program ZMX ends when it closes.
"$wine_run" "$bin/ZMXLive.exe" --max-ms 120000 >/dev/null 2>"$work/live.err" &
live_pid=$!

"$wine_run" "$bin/zm_client.exe" --port "$port" --seq "$SEQ" --stay <"$work/client.in" \
  > >(exec sed -u 's/^/C /' >"$work/events") 2>"$work/client.err" &
client_pid=$!
exec 4>"$work/client.in"

printf '!wait-frame 60000\n' >&4
expect 'C frame 0x*' 90

# Login: the one account is checked at once; the client asks for the state.
send "로그인 상태 요청" '<PKT><GBN>1001</GBN></PKT>'
mark=0  # the login may have ended already
expect 'S send <PKT><GBN>6003</GBN><IDX>2</IDX>*'
settle 300
send "로그인 상태 요청" '<PKT><GBN>1001</GBN></PKT>'
expect 'C 2027 1 <PKT><GBN>1001</GBN>*'

# Holdings: the event 2144 comes first, then the answer.
send "잔고 조회 요청" '<PKT><GBN>1003</GBN><IDX>101</IDX></PKT>'
expect 'C 2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX>*'

# Buy: the result, the fill notice (SC1), then the refreshed holdings.
send "매수 주문 005930 2주" '<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>005930</CODE><QTY>2</QTY><HOCODE>00</HOCODE></PKT>'
expect 'C 2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX>*'
settle 700

# Sell one of them.
send "매도 주문 005930 1주" '<PKT><GBN>1006</GBN><IDX>2</IDX><CODE>005930</CODE><QTY>1</QTY><HOCODE>00</HOCODE></PKT>'
expect 'C 2027 1 <PKT><GBN>1003</GBN><IDX>101</IDX>*'
settle 700

# An order over the cash: the server refuses it, the client gets kind 1004.
send "매수 주문 000660 1000주 (예수금 초과)" '<PKT><GBN>1006</GBN><IDX>1</IDX><CODE>000660</CODE><QTY>1000</QTY><HOCODE>00</HOCODE></PKT>'
expect 'C 2027 1 <PKT>*<GBN>1004</GBN>*'
expect 'C 2027 1 <PKT><GBN>1003</GBN><IDX>104</IDX>*'

# Exit handshake: the client sends 2137 to the frame, ZMX closes (and ends
# ZMXLive.exe on the way).
echo "client→ZMX  종료 요청: 창 메시지 2137 (wParam 클라이언트 창)"
printf '!send-2137\n!wait-zmx-exit 30000\n' >&4
expect 'C zmx-exited *' 40
exec 4>&-
for _ in $(seq 100); do alive "$client_pid" || alive "$live_pid" || break; sleep 0.1; done
alive "$live_pid" && echo "demo: ZMXLive.exe still runs" >&2 || echo "client      ZMXLive.exe 종료됨"
settle 200
echo "   exchange: $((SECONDS - run_start)) s"

# ---- screenshots ------------------------------------------------------------

note "screenshots of the login screen"
shots_start=$SECONDS
if bash tools/screenshots.sh "$NATIVE_BUILD" "$WINDOWS_BUILD" | sed 's/^/   /'; then
  echo "   screenshots: $((SECONDS - shots_start)) s"
else
  echo "demo: the screenshots failed" >&2
  shots_failed=1
fi
# ---- the trading screen ------------------------------------------------------

note "trading screen (zm_trader.exe against the demo server, by clicks on the display)"
if [ -e "$bin/zm_trader.exe" ]; then
  trader_start=$SECONDS
  if bash tools/trader_demo.sh "$NATIVE_BUILD" "$WINDOWS_BUILD" | sed 's/^/   /'; then
    echo "   trading screen: $((SECONDS - trader_start)) s"
  else
    echo "demo: the trading screen failed" >&2
    trader_failed=1
  fi
else
  echo "   (no zm_trader.exe in this build)"
fi
echo "   demo: $((SECONDS - run_start)) s after the build"
[ -z "${shots_failed:-}" ] && [ -z "${trader_failed:-}" ]
