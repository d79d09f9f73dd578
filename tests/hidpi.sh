#!/usr/bin/env bash
# At twice the density everything is twice the size at twice the positions.
# Usage: hidpi.sh PROGRAM ARTIFACT_DIR
source "$(dirname "$0")/x11.sh"
program=$1 artifacts=$2
mkdir -p "$artifacts"

start_x11
QT_SCALE_FACTOR=2 start_program "$program"

# The frame is drawn in screen pixels and measured by Qt in scaled ones, so
# the outer size may be a pixel or two short of exactly twice.
read -r width height x y <<<"$(outer_geometry "$APP_WINDOW")"
((width >= 632 && width <= 634 && height >= 480 && height <= 482)) ||
    fail "outer size ${width}x$height, not about 634x482"
# The swatch at (144, 48): its pen two pixels wide, then its white fill.
expect_pixels "$APP_WINDOW" "144 48 #000000" "145 49 #000000" "146 50 #FFFFFF" "143 47 #EFEFEF"
screen_region "$width" "$height" "$x" "$y" "$artifacts/hidpi.png"
xdotool key alt+q
expect_exit_zero
echo "hidpi: passed (${width}x$height); screenshot in $artifacts/hidpi.png"
