#!/usr/bin/env bash
# At 192 dpi the Windows program under Wine is twice the size: its outer
# size, its place in the middle, its swatch and pen.
# Usage: hidpi.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

wine_test "$root" 192
start_windows_program "$program"

read -r x y width height <<<"$(wintool rect Tavrello | head -n1)"
[[ "${width}x$height" == 634x482 ]] || fail "outer size ${width}x$height, not 634x482"
[[ "$x,$y" == "$(((1280 - 634) / 2)),$(((1024 - 482) / 2))" ]] || fail "placed at $x,$y"
# The swatch at (144, 48): its pen two pixels wide, then its white fill.
expect_pixels "$APP_WINDOW" "144 48 #000000" "145 49 #000000" "146 50 #FFFFFF" "208 112 #FFFFFF" \
    "273 177 #000000"
import -window root "$artifacts/wine-hidpi.png"

# The window manager's close (Alt+F4) ends the program with status 0.
xdotool key alt+F4
expect_exit_zero
echo "wine hidpi: passed (${width}x$height); screenshot in $artifacts/wine-hidpi.png"
