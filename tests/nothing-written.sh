#!/usr/bin/env bash
# The program keeps nothing between runs: with an empty home and XDG folders,
# defining a custom color in the dialog and closing leaves them all empty.
# Usage: nothing-written.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

start_x11
start_program "$program"
xdotool key Tab Tab Tab Tab space
dialog=$(wait_window "色を選択")
xdotool key alt+h ctrl+a
xdotool type --delay 30 '#123456'
xdotool key alt+a
# The first custom color cell of the dialog takes the color.
wait_for '[[ "$(pixel_at "$dialog" 24 293)" == "#123456" ]]' "the custom color to be added"
xdotool key Return
wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "the dialog to close"
xdotool key alt+q
expect_exit_zero

left=$(find "$SANDBOX" -mindepth 2 | head -n 20)
[[ -z "$left" ]] || fail "files were written: $left"
echo "nothing-written: passed"
