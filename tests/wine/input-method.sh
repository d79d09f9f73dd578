#!/usr/bin/env bash
# Japanese typed through a real input method into the Windows program: fcitx5
# with anthy over XIM, which Wine turns into the messages of a Windows input
# method. What it commits counts character by character for the
# five-character rule, and nothing typed is lost when the focus moves.
# Usage: input-method.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
in_private_session_bus "$@"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "no session bus was started"

wine_test "$root" 96
im_log="$artifacts/wine-input-method.log"
start_fcitx5 "$im_log"
wait_for 'xprop -root XIM_SERVERS 2>/dev/null | grep -q "@server=fcitx"' "fcitx5's XIM server"
export XMODIFIERS=@im=fcitx
# Where an open composition shows (the last row).
wine_version=$("$WINE" --version </dev/null) || fail "$WINE --version failed"
case $wine_version in
wine-8.*) composing=12345あ ;;
wine-10.*) composing=12345 ;;
*) fail "$wine_version: how its edit control shows a composition is known for Wine 8 and 10" ;;
esac

# Starts the program, types $2 (digits) with the input method off, then the
# keys in $3 with it on; the field and the focus are then $4 and $5.
row() {
    local name=$1 before=$2 keys=$3 field=$4 focus=$5
    start_windows_program "$program"
    expect_focus "Edit "
    xdotool type --delay 80 "$before"
    expect_field "$before"
    fcitx5-remote -o
    wait_for '[[ "$(fcitx5-remote)" == 2 ]]' "$name: fcitx5 to turn on"
    eval "$keys"
    sleep 0.5
    import -window root "$artifacts/wine-im-$name.png"
    expect_field "$field"
    expect_focus "$focus"
    xdotool key alt+F4
    expect_exit_zero
}

# Enter commits "あ" at five characters: it goes in, then the focus moves.
row enter-commit-at-five 12345 'xdotool type --delay 150 a; sleep 0.5; xdotool key Return' \
    '12345あ' 'Button ↑'
# (The key that commits a conversion and begins the next composition is left
# to the in-process tests: here Wine itself drops that composition whenever
# fcitx5's drawing of it reaches Wine before the commit.)
# A commit of three after one character: the third finds five bytes.
row commit-of-three 1 'xdotool type --delay 150 aiu; sleep 0.5; xdotool key Return' \
    '1あいう' 'Button ↑'
# A composition open at five moves nothing, and is still there for Enter to
# commit. Wine 8's edit control shows the composition within its text;
# Wine 10's holds only what was committed, as an edit control on Windows does,
# and Wine's input method window shows the composition at the caret.
row composition-open-then-enter 12345 'xdotool type --delay 150 a; sleep 1
    import -window root "$artifacts/wine-im-composition-open.png"
    expect_field "$composing"; expect_focus "Edit $composing"; xdotool key Return' \
    '12345あ' 'Button ↑'

echo "wine input method: passed; screenshots in $artifacts"
