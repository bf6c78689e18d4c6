#!/usr/bin/env bash
# Draws the pictures of the zone library and writes them into zmzone/res/:
#
#   combo.bmp   14001  16 x 16  drop-down arrow of the combo zone; also the
#                               file images/buttons/combo.bmp the programs
#                               ship beside their bin directory
#   split.cur   14000  32 x 32  cursor over a horizontal splitter bar: a line
#                               with arrows up and down, hot spot (16, 15)
#
# Run by hand from anywhere:   bash tools/art/make_zone_art.sh [output-dir]
# Needs ImageMagick 6 (convert). No network. The results are committed; the
# build only reads them.
#
# PREVIEW=dir additionally writes enlarged PNG copies into dir.

set -euo pipefail

IM=${IM:-/usr/bin/convert}
[ -x "$IM" ] || IM=convert
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here/../../zmzone/res}
mkdir -p "$out"
out=$(cd "$out" && pwd)

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

# ---- combo arrow ----------------------------------------------------------
# A grey key with a dark chevron pointing down, on the zone's white; its
# frame and face keep away from the exact greys 128, 192 and 223.
combo_arrow() {
  "$IM" -size 16x16 xc:white +antialias \
    -fill 'rgb(232,232,232)' -stroke 'rgb(150,150,150)' -draw 'rectangle 0,0 15,15' \
    -stroke none -fill 'rgb(246,246,246)' -draw 'rectangle 1,1 14,7' \
    -fill 'rgb(60,60,60)' -draw 'polygon 4,6 11,6 8,10 7,10' \
    "$T/arrow.png"
  "$IM" "$T/arrow.png" -alpha off -type TrueColor "BMP3:$out/combo.bmp"
}

# ---- splitter cursor -------------------------------------------------------
# Black strokes with a white rim, as the platform's own cursors look: a
# horizontal bar over the hot spot row, an arrow up and an arrow down.
split_cursor() {
  local shape="-draw 'rectangle 5,14 27,16'"
  shape+=" -draw 'rectangle 15,6 17,13' -draw 'polygon 16,1 11,6 21,6'"
  shape+=" -draw 'rectangle 15,17 17,24' -draw 'polygon 16,30 11,25 21,25'"
  eval "\"$IM\" -size 32x32 xc:none +antialias -fill white -stroke white -strokewidth 2 $shape \
    -fill black -stroke none $shape \"$T/cursor.png\""
  # An icon file with one 32 x 32 image, made a cursor file: type 2 in the
  # header, and the hot spot where the icon entry keeps planes and bit count.
  "$IM" "$T/cursor.png" -define icon:auto-resize=32 "ICO:$T/cursor.ico"
  cp "$T/cursor.ico" "$out/split.cur"
  printf '\x02\x00' | dd of="$out/split.cur" bs=1 seek=2 conv=notrunc status=none
  printf '\x10\x00\x0f\x00' | dd of="$out/split.cur" bs=1 seek=10 conv=notrunc status=none
}

combo_arrow
split_cursor

if [ -n "${PREVIEW:-}" ]; then
  mkdir -p "$PREVIEW"
  "$IM" "BMP:$out/combo.bmp" -scale 800% "$PREVIEW/combo.png"
  "$IM" "$T/cursor.png" -background 'rgb(90,140,200)' -flatten -scale 800% "$PREVIEW/split_cursor.png"
fi

echo "make_zone_art: wrote combo.bmp split.cur into $out"
