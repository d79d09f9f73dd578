#!/usr/bin/env bash
# The Linux program with two monitors, in each layout of monitors.sh: it opens
# centred on the primary monitor; moved to the other monitor, "色の選択" opens
# the dialog centred across that monitor with a third of its free height above;
# moved back, on the primary again.
# Usage: qt.sh PROGRAM
source "$(dirname "$0")/../desktops/desktops.sh"
source "$(dirname "$0")/monitors.sh"
program=$1

# The outer corner of X window $1 as "X,Y", by the frame mutter publishes on it.
outer_corner() {
    local width height x y
    read -r width height x y <<<"$(outer_geometry "$1")"
    echo "$x,$y"
}

# "色の選択" pressed with Space opens the dialog on monitor "$1" by the rule;
# Escape closes it, and the window is active again.
dialog_on() {
    local monitor=$1 dialog width height x y wanted
    wait_until 'active_window_is "$APP_WINDOW"' 20 "the window to be active"
    xdotool key space
    dialog=$(wait_own_window 色を選択)
    [[ -n $dialog ]] || fail "no color dialog"
    dialog_placed() {
        read -r width height x y <<<"$(outer_geometry "$dialog")"
        wanted=$(placed_on "$width" "$height" "$monitor" 0 0 3)
        [[ "$x,$y" == "$wanted" ]]
    }
    poll dialog_placed 10 || fail "the dialog (outer ${width}x$height) at $x,$y, not at $wanted on $monitor"
    echo "  dialog outer ${width}x$height at $x,$y"
    wait_until 'active_window_is "$dialog"' 20 "the dialog to be active"
    xdotool key Escape
    wait_until '[[ -z "$(own_windows 色を選択)" ]]' 20 "the dialog to close"
    wait_until 'active_window_is "$APP_WINDOW"' 20 "the window to be active again"
}

# The main window moved with its outer corner inside monitor "$1".
move_to() {
    local monitor=$1 target
    target=$(inside "$monitor" 0 0)
    xdotool windowmove "$APP_WINDOW" $target
    wait_until 'on_monitor "$(outer_corner "$APP_WINDOW")" "$monitor" 0 0' 10 "the window to move onto $monitor"
    xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
    wait_until 'active_window_is "$APP_WINDOW"' 20 "the window to be active"
    echo "  moved: outer corner at $(outer_corner "$APP_WINDOW")"
}

start_centred() {
    local wanted
    start_program "$program"
    wait_x_window
    wanted=$(placed_on 317 241 "$PRIMARY" 0 0 2)
    poll '[[ "$(outer_geometry "$APP_WINDOW")" == "317 241 ${wanted/,/ }" ]]' 10 ||
        fail "the window (outer width height x y) $(outer_geometry "$APP_WINDOW"), not 317x241 at $wanted"
    echo "  main window outer 317x241 at $wanted"
    xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
    wait_until 'active_window_is "$APP_WINDOW"' 20 "the window to be active"
}

walk_layouts
