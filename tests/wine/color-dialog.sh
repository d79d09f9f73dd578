#!/usr/bin/env bash
# The system's color dialog under Wine, run from "色の選択": where it opens,
# the color it starts at, OK painting the swatch, Cancel changing nothing,
# and custom colors kept for the session.
# Usage: color-dialog.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

wine_test "$root" 96
start_windows_program "$program"
dialog=色 # Wine's Japanese caption of the dialog

# The dialog's red, green and blue fields, as "R G B".
dialog_rgb() {
    local id rgb=()
    for id in 706 707 708; do rgb+=("$(wintool control "$dialog" $id | cut -d' ' -f6-)"); done
    echo "${rgb[*]}"
}
open_dialog() {
    expect_focus "Button 色の選択"
    xdotool key space
    wait_window "$dialog" >/dev/null
}
close_dialog() {
    xdotool key "$1"
    wait_for '! xdotool search --onlyvisible --name "^$dialog\$" >/dev/null' "the dialog to close"
}
# The first custom color's box: its middle, on screen.
first_custom_color() {
    local x y
    read -r x y _ <<<"$(wintool control "$dialog" 721)"
    screen_pixel $((x + 10)) $((y + 8))
}

xdotool key Tab Tab Tab Tab
open_dialog
# Centred across the work area, a third of the free height above it.
{ read -r _; read -r work_x work_y work_width work_height; } <<<"$(wintool screen)"
read -r x y width height <<<"$(wintool rect "$dialog" | head -n1)"
[[ "$x,$y" == "$((work_x + (work_width - width) / 2)),$((work_y + (work_height - height) / 3))" ]] ||
    fail "dialog (${width}x$height) at $x,$y in the work area $work_x,$work_y ${work_width}x$work_height"
# Basic form, at black the first time.
[[ "$(wintool control "$dialog" 706 | cut -d' ' -f5)" == 0 ]] || fail "the custom-color part is open at first"
expect_output dialog_rgb "0 0 0" "the dialog's first color"

# Opened once, the custom-color part takes a color and keeps it in a slot.
xdotool key alt+d
expect_output "wintool control $dialog 706 | cut -d' ' -f5" 1 "the custom-color part shown"
import -window root "$artifacts/wine-color-dialog.png"
xdotool key alt+r; xdotool type 32
xdotool key alt+g; xdotool type 128
xdotool key alt+b; xdotool type 255
expect_output dialog_rgb "32 128 255" "the typed color"
[[ "$(first_custom_color)" != "#2080FF" ]] || fail "the first custom color is set before it is added"
xdotool key alt+a
expect_output first_custom_color "#2080FF" "the first custom color"
close_dialog Return
expect_output swatch "#2080FF" "the swatch after OK"
expect_field ""

# "↑" paints the swatch red; the dialog still opens at the color confirmed in
# it, in its basic form, with the custom color kept.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
expect_focus "Edit "
xdotool type --delay 50 0000FF
xdotool key Return
expect_output swatch "#FF0000" "the swatch after Enter"
xdotool key Tab
open_dialog
expect_output dialog_rgb "32 128 255" "the dialog's color after OK"
[[ "$(wintool control "$dialog" 706 | cut -d' ' -f5)" == 0 ]] || fail "the custom-color part stayed open"
expect_output first_custom_color "#2080FF" "the kept custom color"

# Cancel, after changing the color, changes nothing.
xdotool key alt+d
xdotool key alt+g; xdotool type 0
expect_output dialog_rgb "32 0 255" "the changed color"
close_dialog Escape
[[ "$(swatch)" == "#FF0000" ]] || fail "Cancel changed the swatch to $(swatch)"
expect_field 0000FF
open_dialog
expect_output dialog_rgb "32 128 255" "the dialog's color after Cancel"
close_dialog Escape

# The mouse on "&Q 閉じる" (200, 168, 75 x 25) ends the program with status 0.
read -r origin_x origin_y <<<"$(window_origin "$APP_WINDOW")"
xdotool mousemove $((origin_x + 237)) $((origin_y + 180)) click 1
expect_exit_zero
echo "wine color dialog: passed; screenshot in $artifacts"
