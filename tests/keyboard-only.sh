#!/usr/bin/env bash
# The whole job with the keyboard alone, in a real window: type a code, apply
# it, pick a basic color in the dialog, copy it down, close.
# Usage: keyboard-only.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

start_x11
start_program "$program"

xdotool type --delay 30 00FF00 # the sixth digit moves the focus to "↑"
xdotool key Return
wait_for '[[ "$(swatch)" == "#00FF00" ]]' "the typed code to paint the swatch"

xdotool key Tab space # "↑" -> "色の選択"
wait_window "色を選択" >/dev/null
xdotool key alt+b Down space # the basic colors, one down from black
xdotool key Return
wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "the dialog to close"
picked=$(swatch)
[[ "$picked" != "#00FF00" ]] || fail "the picked color did not reach the swatch"

xdotool key shift+Tab shift+Tab space # "↓"
xdotool key shift+Tab shift+Tab ctrl+a ctrl+c # the field
wait_for '[[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]]' "the field's text"
code=$(xclip -o -selection clipboard)
# The code is blue-green-red: #RRGGBB on screen is BBGGRR in the field.
expected="${picked:5:2}${picked:3:2}${picked:1:2}"
[[ "$code" == "$expected" ]] || fail "field holds '$code', swatch shows $picked"

# Minimised and activated again, the window gives the focus back to the
# control that had it: Space then opens the dialog instead of typing a space.
xdotool key Tab Tab Tab Tab # the field -> "色の選択"
xdotool windowminimize "$APP_WINDOW"
wait_for 'xwininfo -id "$APP_WINDOW" | grep -q IsUnMapped' "the window to be minimised"
xdotool windowactivate "$APP_WINDOW"
wait_for 'active_window_is "$APP_WINDOW"' "the window to be restored and active"
xdotool key space
wait_window "色を選択" >/dev/null
xdotool key Escape
wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "the dialog to close"

xdotool key alt+q
expect_exit_zero
echo "keyboard-only: passed ($picked is $code)"
