#!/usr/bin/env bash
# The program keeps nothing between runs: with an empty home and XDG folders,
# defining a custom color in the dialog and closing leaves them all empty. In
# the run itself the dialog keeps the custom color from one opening to the next.
# Usage: nothing-written.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

# How many pixels of the dialog $1 show the color $2 ("#RRGGBB"). Counted
# rather than looked up at one place: the cells move between Qt versions.
pixels_of() {
    import -window "$1" png:- |
        convert - -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
# A custom color cell is some 20 pixels on a side.
cell=150

start_x11
start_program "$program"
xdotool key Tab Tab Tab Tab space
dialog=$(wait_window "色を選択")
xdotool key alt+h ctrl+a
xdotool type --delay 30 '#123456'
# Only the chosen color's preview shows it so far.
wait_for '(($(pixels_of "$dialog" "#123456") >= cell))' "the typed color to be shown"
before=$(pixels_of "$dialog" '#123456')
xdotool key alt+a
wait_for '(($(pixels_of "$dialog" "#123456") >= before + cell))' "the custom color to be added"
xdotool key Return
wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "the dialog to close"

# Opened again from the button, which has the focus back.
xdotool key space
dialog=$(wait_window "色を選択")
# Starting at the color confirmed, as before, and with the custom color.
wait_for '(($(pixels_of "$dialog" "#123456") >= before + cell))' "the custom color to be there when the dialog opens again"
xdotool key Escape
wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "the dialog to close again"
xdotool key alt+q
expect_exit_zero

left=$(find "$SANDBOX" -mindepth 2 | head -n 20)
[[ -z "$left" ]] || fail "files were written: $left"
echo "nothing-written: passed"
