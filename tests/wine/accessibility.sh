#!/usr/bin/env bash
# What a screen reader hears through MSAA, asked as Narrator and NVDA ask
# (AccessibleObjectFromWindow, OBJID_CLIENT) from another process: each
# control's name, role, value, description and shortcut, the swatch's value
# before and after "↑" paints it; oleacc.dll loaded only once someone asks.
# Usage: accessibility.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

wine_test "$root" 96
start_windows_program "$program"
expect_focus "Edit "

oleacc_loaded() { grep -qi '/oleacc\.dll' "/proc/$APP_PID/maps"; }
[[ -r "/proc/$APP_PID/maps" ]] || fail "cannot read the program's memory map"
oleacc_loaded && fail "oleacc.dll is loaded before anyone asked"

# CLASS|NAME|ROLE|VALUE|DESCRIPTION|SHORTCUT, in Wine's Japanese role texts.
expect_heard() {
    local heard line
    heard=$(wintool accessible Tavrello) || fail "wintool accessible failed"
    printf '%s\n' "$heard" >"$artifacts/wine-accessible-$1.txt"
    shift
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$heard" || fail "not heard: '$line'; heard:"$'\n'"$heard"
    done
}
push_button=$(wintool roletext 43) graphic=$(wintool roletext 40) text=$(wintool roletext 42)
expect_heard start \
    "Edit|色コード|$text||-|-" \
    "TavrelloShape|色見本|$graphic|FFFFFF|FFFFFF|-" \
    "Button|↓|$push_button|-|色見本の色を色コードに写します|-" \
    "Button|↑|$push_button|-|色コードの色を色見本に塗ります|-" \
    "Button|色の選択|$push_button|-|色の選択ダイアログを開きます|-" \
    "Button|Q 閉じる|$push_button|-|-|Alt+Q"
oleacc_loaded || fail "oleacc.dll was not loaded for the inspector's questions"
grep -i '/oleacc\.dll' "/proc/$APP_PID/maps" | awk '{print $NF}' | sort -u >"$artifacts/wine-oleacc-path.txt"

# "↑" paints pure red: the swatch's value follows.
xdotool type --delay 50 0000FF
expect_focus "Button ↑"
xdotool key Return
expect_output swatch "#FF0000" "the swatch after Enter"
expect_heard red "TavrelloShape|色見本|$graphic|0000FF|0000FF|-"

xdotool key alt+q
expect_exit_zero
echo "wine accessibility: passed; what was heard in $artifacts/wine-accessible-*.txt"
