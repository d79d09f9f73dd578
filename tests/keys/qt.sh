#!/usr/bin/env bash
# Every row of keys.tsv in the Qt program's real window, under openbox, with
# xdotool's keys; the focus and the field's text read as a screen reader
# reads them. Usage: qt.sh PROGRAM
source "$(dirname "$0")/../x11.sh"
in_private_session_bus "$@"
program=$1
here=$(dirname "$0")

start_x11
setxkbmap -display "$DISPLAY" de || fail "no German keyboard layout"
# Debian's bindings to the accessibility library are the system Python's.
keys_seen() {
    local seen
    seen=$(/usr/bin/python3 "$here/focus-qt.py" "$APP_PID" 2>&1 && echo .) || { echo "$seen"; return 1; }
    if keys_box_open; then
        seen=box$'\n'${seen#*$'\n'}
    elif keys_dialog_open; then
        seen=dialog$'\n'${seen#*$'\n'}
    fi
    printf %s "${seen%.}"
}
# Accessibility on, as a screen reader's start switches it on, before the
# program starts; it is on the accessibility bus a moment after its window.
bash "$here/../lib/screen-reader-switch.sh" true || fail "accessibility could not be switched on"
keys_start() {
    start_program "$program"
    wait_until 'keys_seen >/dev/null' 20 "the program on the accessibility bus ($(keys_seen))"
}
keys_box_open() { xdotool search --onlyvisible --name '^カラーコード変換$' >/dev/null 2>&1; }
keys_dialog_open() { xdotool search --onlyvisible --name '^色を選択$' >/dev/null 2>&1; }
keys_minimise_restore() {
    xdotool windowminimize "$APP_WINDOW"
    wait_for 'xwininfo -id "$APP_WINDOW" | grep -q IsUnMapped' "the window to be minimised"
    xdotool windowactivate "$APP_WINDOW"
    wait_for 'active_window_is "$APP_WINDOW"' "the window to be restored and active"
}

source "$here/table.sh"
run_key_table Qt
