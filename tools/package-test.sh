#!/usr/bin/env bash
# The package check: builds the release preset's package (one zip), unpacks it
# elsewhere, compiles a small host program against the unpacked files alone
# and runs it under Wine: a window with one grid showing one row. Prints the
# size of the zip and of every program in it, and the version information
# each carries.
# When the native demo server is built, the unpacked trading screen also runs
# from the zip's folders against it, starts the unpacked ZMX.exe and logs in.
#   bash tools/package-test.sh
#   RELEASE_BUILD=dir   another build dir for the release preset
#   NATIVE_BUILD=dir    where the demo server is (default build/native)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
. tools/virtual-display.sh
. tools/demo-server.sh
JOBS=${JOBS:-2}
RELEASE_BUILD=${RELEASE_BUILD:-$top/build/release}
NATIVE_BUILD=${NATIVE_BUILD:-$top/build/native}

if [ "$RELEASE_BUILD" = "$top/build/release" ]; then
  cmake --preset release >/dev/null
else
  cmake --preset release -B "$RELEASE_BUILD" >/dev/null
fi
# What goes into the zip, and nothing else of the tree.
cmake --build "$RELEASE_BUILD" -j "$JOBS" \
  --target ZMX ZMZone zm_trader zmcommdec zm_classlib_w zm_packet zm_drawing_w | tail -n 1
rm -rf "$RELEASE_BUILD/package"
(cd "$RELEASE_BUILD" && cpack -C Release >/dev/null)
zip=$(ls "$RELEASE_BUILD"/package/zumaro-*-win64.zip)

work=$(mktemp -d "${TMPDIR:-/tmp}/zm-package.XXXXXX")
pids=()
cleanup() {
  set +e
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  # The unpacked ZMX, found by its folder.
  for f in /proc/[0-9]*/cmdline; do
    c=$(tr '\0' ' ' 2>/dev/null <"$f") || continue
    [[ $c == *zm-package*ZMX.exe* ]] && [[ $c == *"${work##*/}"* ]] && kill "${f//[^0-9]/}" 2>/dev/null
  done
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && cmake -E tar xf "$zip")  # cmake reads zip files itself
pkg=$(ls -d "$work"/zumaro-*-win64)

echo "package $(basename "$zip"): $(stat -c %s "$zip") bytes"
(cd "$pkg" && find . -type f | sort | while read -r f; do printf '  %-40s %9d\n' "${f#./}" "$(stat -c %s "$f")"; done)

# Built from the package alone: its headers and libraries, no path into the tree.
cxx=x86_64-w64-mingw32-g++-posix
flags=(-std=c++20 -O2 -DUNICODE -D_UNICODE -DNOMINMAX -DSTRICT -I"$pkg/include"
       -static -static-libgcc -static-libstdc++)
$cxx "${flags[@]}" -municode tools/package/file_version.cpp -o "$work/file_version.exe" -lversion
host=
if [ -f "$pkg/bin/ZMZone.dll" ]; then
  $cxx "${flags[@]}" tools/package/zone_host.cpp -o "$pkg/bin/zone_host.exe" \
    -L"$pkg/lib" -lZMZone -lzm_drawing_w -lzm_classlib_w -lzm_packet -lgdi32 -luser32
  host=$pkg/bin/zone_host.exe
  echo "zone_host.exe (built against the package): $(stat -c %s "$host") bytes"
else
  echo "package: this tree builds no ZMZone.dll yet; the host program is left out" >&2
fi

# The Wine prefix of the Windows build when there is one: a fresh prefix costs
# half a minute.
if [ -z "${ZM_WINEPREFIX:-}" ] && [ -f "$top/build/windows/wineprefix/.zm-ready" ]; then
  export ZM_WINEPREFIX=$top/build/windows/wineprefix
fi
start_virtual_display package-test || exit 1
wine_run=$RELEASE_BUILD/wine-run
programs=()
for f in "$pkg"/bin/*.exe "$pkg"/bin/*.dll; do
  [ "$f" = "$host" ] || programs+=("bin/$(basename "$f")")
done
(cd "$pkg" && "$wine_run" "$work/file_version.exe" "${programs[@]}" 2>/dev/null | tr -d '\r')
[ -z "$host" ] || (cd "$pkg/bin" && "$wine_run" ./zone_host.exe 2>/dev/null | tr -d '\r')

# The trading screen from the zip's folders, against the demo server.
server=$NATIVE_BUILD/tools/demo_server/zm_demo_server
[ -x "$server" ] && [ -f "$pkg/bin/zm_trader.exe" ] || exit 0
start_demo_server "$server" "$work/server.log" || exit 1
pids+=("$demo_server_pid")
(cd "$pkg/bin" && exec "$wine_run" ./zm_trader.exe --script --port "$port" --seq 7 >"$work/trader.log" 2>/dev/null) &
pids+=($!)
for _ in $(seq 600); do
  grep -q '^grid holdings 1: 005930' "$work/trader.log" && break
  sleep 0.1
done
if grep -q '^grid holdings 1: 005930' "$work/trader.log"; then
  echo "zm_trader.exe from the package: logged in through the package's ZMX.exe, holdings shown"
else
  echo "package: the unpacked zm_trader.exe did not log in" >&2
  grep -v '^layout' "$work/trader.log" >&2
  exit 1
fi
