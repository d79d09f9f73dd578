#!/usr/bin/env bash
# The Windows program under Wine with two monitors, in each layout of
# monitors.sh: it opens centred on the primary monitor; moved to the other
# monitor, "色の選択" opens the system's color dialog centred across that
# monitor with a third of its free height above; moved back, on the primary
# again. Places are Windows' own (wintool), where the primary's corner is 0,0.
# Usage: wine.sh WINE_ROOT PROGRAM.exe WINTOOL.exe
source "$(dirname "$0")/../wine/wine.sh"
source "$(dirname "$0")/monitors.sh"
root=$1 program=$2 WINTOOL=$3
dialog=色 # Wine's Japanese caption of the dialog

[[ -f "$root/ready" ]] || fail "no Wine prefix in $root: the wine_prefix fixture makes it"
[[ -f "$WINTOOL" ]] || fail "no helper at '$WINTOOL'"
use_wine_root "$root"

# Window $1's outer rectangle as Windows has it: "X Y WIDTH HEIGHT".
outer_rect() { wintool rect "$1" | head -n1; }

# Whether X window $1 is the active one and has X's input focus, where keys go.
x_focus_on() { active_window_is "$1" && [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# Where the focus is, for a failure's message.
focus_report() {
    echo "active X window $(xdotool getactivewindow getwindowname 2>&1 | tr '\n' ' ')," \
        "X focus $(xdotool getwindowfocus getwindowname 2>&1 | tr '\n' ' '), Windows' focus $(wintool focus 2>&1)"
}

# The main window active, in X's eyes and Windows', with the focus on "色の選択".
focus_on_button() {
    poll 'x_focus_on "$APP_WINDOW"' 5 || fail "the window $APP_WINDOW is not active: $(focus_report)"
    expect_focus "Button 色の選択"
}

# "色の選択" pressed with Space opens the dialog on monitor "$1" (as X has it)
# by the rule, in Windows' coordinates; Escape closes it, and the focus is
# back on the button.
dialog_on() {
    local monitor=$1 x y width height wanted
    focus_on_button
    xdotool key space
    wait_window "$dialog" >/dev/null
    dialog_placed() {
        read -r x y width height <<<"$(outer_rect "$dialog")"
        wanted=$(placed_on "$width" "$height" "$monitor" $ORIGIN 3)
        [[ "$x,$y" == "$wanted" ]]
    }
    poll dialog_placed 10 || fail "the dialog (outer ${width}x$height) at $x,$y, not at $wanted on $monitor"
    echo "  dialog outer ${width}x$height at $x,$y"
    # Its X window active with X's input focus, and Windows' focus on a control
    # of its own; no focused control at all, as while the activation moves,
    # does not count.
    dialog_active() {
        local focus window
        window=$(xdotool getactivewindow 2>/dev/null) &&
            [[ "$(xdotool getwindowname "$window" 2>/dev/null)" == "$dialog" ]] && x_focus_on "$window" &&
            focus=$(wintool focus 2>/dev/null) && [[ $focus != "Button 色の選択" ]]
    }
    poll dialog_active 5 || fail "the dialog is not active: $(focus_report)"
    xdotool key Escape
    poll '! xdotool search --onlyvisible --name "^$dialog\$" >/dev/null' 20 ||
        fail "the dialog still open 20 s after Escape: $(focus_report)"
    focus_on_button
}

# The main window moved, through its X window, with its corner inside monitor "$1".
move_to() {
    local monitor=$1 x y
    read -r x y <<<"$(inside "$monitor" 0 0)"
    xdotool windowmove "$APP_WINDOW" "$x" "$y"
    wait_until 'read -r x y _ <<<"$(outer_rect Tavrello)"; on_monitor "$x,$y" "$monitor" $ORIGIN' 10 \
        "the window to move onto $monitor"
    xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
    focus_on_button
    echo "  moved: outer corner at $x,$y"
}

# With a Wine session of its own on each layout's X server.
start_centred() {
    local x y width height wanted
    # Windows puts the primary monitor's corner at 0,0.
    ORIGIN=$(cut -d' ' -f3- <<<"$PRIMARY")
    session_start 96
    start_windows_program "$program"
    read -r x y width height <<<"$(outer_rect Tavrello)"
    wanted=$(placed_on 317 241 "$PRIMARY" $ORIGIN 2)
    [[ "${width}x$height at $x,$y" == "317x241 at $wanted" ]] ||
        fail "the window outer ${width}x$height at $x,$y, not 317x241 at $wanted"
    echo "  main window outer 317x241 at $x,$y"
    expect_focus "Edit "
}

walk_layouts
