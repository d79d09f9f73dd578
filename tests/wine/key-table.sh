#!/usr/bin/env bash
# Every row of tests/keys/keys.tsv in the Windows program under Wine, with
# the same xdotool keys as the Qt program's; the focus and the field's text
# read from the controls themselves.
# Usage: key-table.sh WINE_ROOT PROGRAM.exe WINTOOL.exe
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3

[[ -f "$root/ready" ]] || fail "no Wine prefix in $root: the wine_prefix fixture makes it"
use_wine_root "$root"
start_x11
# Set before Wine starts, which reads the layout then.
setxkbmap -display "$DISPLAY" de || fail "no German keyboard layout"
session_start 96

declare -A BUTTON_NAMED=(["&Q 閉じる"]=btnClose ["↓"]=btnCH_D ["↑"]=btnCH_U ["色の選択"]=btnSelC)
keys_seen() {
    local seen focus field
    # The dot keeps an empty field's line, which $(...) would drop.
    seen=$(wintool keys Tavrello "カラーコード変換" && echo .) || return 1
    seen=${seen%.}
    focus=${seen%%$'\n'*}
    field=${seen#*$'\n'}
    case "$focus" in
    box) ;;
    "Edit "*) focus=Edit1 ;;
    "Button "*) focus=${BUTTON_NAMED[${focus#Button }]:-$focus} ;;
    *) keys_dialog_open && focus=dialog || focus="none ($focus)" ;;
    esac
    printf '%s\n%s' "$focus" "${field%$'\n'}"
}
keys_start() { start_windows_program "$program"; }
keys_box_open() { wintool box "カラーコード変換" >/dev/null 2>&1; }
keys_dialog_open() { xdotool search --onlyvisible --name '^色$' >/dev/null 2>&1; }
keys_minimise_restore() {
    local id entry=
    for id in $(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null); do
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || entry=$id
    done
    [[ -n "$entry" ]] || fail "no task bar entry"
    xdotool windowminimize "$APP_WINDOW"
    wait_for 'xwininfo -id "$APP_WINDOW" | grep -q IsUnMapped' "the window to be hidden"
    restore_from_task_bar "$entry"
}

source "$(dirname "$0")/../keys/table.sh"
run_key_table Win32
