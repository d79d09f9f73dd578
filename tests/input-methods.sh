#!/usr/bin/env bash
# Japanese typed through a real input method (ibus or fcitx5, with anthy), as a
# user types it: what the input method commits counts character by character
# for the five-character rule, the focus moves only once the text is in, and
# nothing typed is lost when the focus leaves the field.
# Usage: input-methods.sh ibus|fcitx5 PROGRAM ARTIFACT_DIR
framework=$1 program=$2 artifacts=$3
source "$(dirname "$0")/x11.sh"
# Both frameworks talk over a session bus.
in_private_session_bus "$@"
mkdir -p "$artifacts"
# ibus-anthy's engine is a Python program that needs Debian's own python3.
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "no session bus was started"

start_x11
# The input method and the program share one empty home.
SANDBOX=$TEST_TMP/sandbox
make_sandbox "$SANDBOX"
export HOME="$SANDBOX/home" XDG_CONFIG_HOME="$SANDBOX/config" XDG_DATA_HOME="$SANDBOX/data" \
    XDG_CACHE_HOME="$SANDBOX/cache" XDG_STATE_HOME="$SANDBOX/state"
# GSettings in a file of the sandbox, where ibus-anthy reads them too.
export GSETTINGS_BACKEND=keyfile
IM_PID=
# Every process started from here on carries the sandbox in its environment:
# the input method's helpers leave its process tree, and a test running beside
# this one has helpers of the same names.
export TAVRELLO_TEST_SANDBOX=$SANDBOX
im_pids() {
    local environ variable pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        while IFS= read -r -d '' variable; do
            [[ "$variable" == "TAVRELLO_TEST_SANDBOX=$SANDBOX" ]] && { echo "$pid"; break; }
        done 2>/dev/null <"$environ" || true
    done
}
# Gone before their files are: an input method still writing its files
# would make the removal fail.
at_exit 'stop_pids $(im_pids)'
im_log="$artifacts/input-method-$framework.log"

# An input method's engine starts as a process of its own: on a busy machine
# that takes longer than wait_for's five seconds.
wait_long() { wait_until "$1" 30 "$2"; }

case "$framework" in
fcitx5)
    start_fcitx5 "$im_log"
    im_on() { fcitx5-remote -o; wait_long '[[ "$(fcitx5-remote)" == 2 ]]' "fcitx5 to turn on"; }
    # Asked too soon after fcitx5 owns its name, as under a busy machine, its
    # controller may not answer yet: asked again, as for turning it on.
    im_off() { wait_long 'fcitx5-remote -c' "fcitx5 to turn off"; }
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
    ;;
ibus)
    # Hiragana from the first key, where ibus-anthy would start in Latin.
    gsettings set org.freedesktop.ibus.engine.anthy.common input-mode 0
    ibus-daemon --xim --panel=disable --config=/usr/libexec/ibus-memconf >"$im_log" 2>&1 &
    IM_PID=$!
    STARTED+=("$IM_PID")
    wait_for 'ibus list-engine 2>/dev/null | grep -q "anthy - "' "ibus with anthy (log: $im_log)"
    # The engine answers once its process runs; setting it may first report a failure.
    im_on() {
        ibus engine anthy 2>/dev/null || true
        wait_long '[[ "$(ibus engine 2>/dev/null)" == anthy ]]' "ibus to turn anthy on (it says: $(ibus engine 2>&1))"
    }
    im_off() {
        ibus engine xkb:us::eng 2>/dev/null || true
        wait_long '[[ "$(ibus engine 2>/dev/null)" == xkb:us::eng ]]' "ibus to turn anthy off"
    }
    export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus
    ;;
*) fail "no such input method framework '$framework'" ;;
esac

box_open() { xdotool search --onlyvisible --name '^カラーコード変換$' >/dev/null 2>&1; }
# The text of the error box that is open, copied with Ctrl+C.
box_message() {
    printf none | xclip -selection clipboard -i
    xdotool key ctrl+c
    wait_for '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != none ]]' "the box's text on the clipboard"
    xclip -o -selection clipboard 2>/dev/null | sed -n 4p
}
# Keys go to the input method through the program, and its answer comes back,
# asynchronously: switching the input method waits a moment for them.
settle() { sleep 1; }
close_box() { xdotool key Return; wait_for '! box_open' "the box to close"; }
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "$1: the program died (status $(wait "$APP_PID"; echo $?))"; }
# Ends the program and waits until it is gone: windows of a program still
# going away make the next start's window search fail (BadWindow). Only the
# terminate signal may have ended it.
stop_program() {
    local status=0
    kill "$APP_PID"
    wait "$APP_PID" || status=$?
    ((status == 143)) || fail "$1: the program ended with status $status, not by the terminate signal"
    APP_PID=
}

# Starts the program with an empty field, types $2 with the input method off,
# then runs the keys in $3 with it on; the input method is left on.
run_row() {
    local name=$1 before=$2 keys=$3
    echo "row $name" >&2
    im_off
    start_program "$program"
    [[ -z "$before" ]] || xdotool type --delay 60 "$before"
    settle
    im_on
    eval "$keys"
    sleep 0.5
    import -window root "$artifacts/im-$framework-$name.png"
    alive "$name"
}

# The focus is on "↑" and the field holds $2: Space (input method off)
# presses "↑", and the box names the whole entry.
expect_up_with() {
    local name=$1 entry=$2 message
    settle
    im_off
    xdotool key space
    wait_for box_open "$name: the error box, from Space on '↑' (the focus is elsewhere; see $artifacts/im-$framework-$name.png)"
    message=$(box_message)
    [[ "$message" == "'\$00$entry' は整数ではありません." ]] ||
        fail "$name: the box says '$message', not for the entry '$entry'"
    close_box
    alive "$name"
    stop_program "$name"
}

# Enter commits a composition at five characters: the commit moves the focus
# once "あ" is in (this crashed under ibus).
run_row enter-commit-at-five ABCDE 'xdotool type --delay 80 a; sleep 0.3; xdotool key Return'
expect_up_with enter-commit-at-five 'ABCDEあ'

# A conversion committed by the next key: the new composition "う" goes into
# the field before the focus moves, and is not lost.
run_row next-key-commits ABCDE \
    'xdotool type --delay 80 ai; sleep 0.3; xdotool key space; sleep 0.5; xdotool type u'
expect_up_with next-key-commits 'ABCDE愛う'

# One commit of several characters counts them one by one: the focus moves
# before the one typed at five bytes.
run_row commit-of-three A 'xdotool type --delay 80 aiu; sleep 0.3; xdotool key Return'
expect_up_with commit-of-three 'Aあいう'
run_row commit-of-two ABC 'xdotool type --delay 80 ai; sleep 0.3; xdotool key Return'
expect_up_with commit-of-two 'ABCあい'

# A composition open at five characters moves nothing, and one cancelled
# commits nothing: "F", typed next with the input method off, is the key that
# finds five characters and goes into the field.
run_row cancelled-composition ABCDZ \
    'xdotool type --delay 80 a; sleep 0.3; xdotool key Escape; settle; im_off; xdotool type F'
expect_up_with cancelled-composition 'ABCDZF'

# Clicking "↑" with a composition open commits it into the field before the
# button is pressed.
run_row click-with-composition ABCDE 'xdotool type --delay 80 a; settle'
read -r ox oy <<<"$(window_origin "$APP_WINDOW")"
xdotool mousemove $((ox + 120)) $((oy + 108)) click 1
wait_for box_open "click-with-composition: the error box, from a click on '↑'"
message=$(box_message)
[[ "$message" == "'\$00ABCDEあ' は整数ではありません." ]] ||
    fail "click-with-composition: the box says '$message'"
close_box
alive click-with-composition
stop_program click-with-composition

# Backspace inside a composition edits the composition alone; the field
# holds "ABCあ", five bytes, so "D" moves the focus.
run_row backspace-in-composition ABC \
    'xdotool type --delay 80 ai; sleep 0.3; xdotool key BackSpace; sleep 0.3; xdotool key Return; settle; im_off; xdotool type D'
expect_up_with backspace-in-composition 'ABCあD'

# A full-width space counts two bytes: "ABC" and it are five.
run_row full-width-space ABC 'xdotool key space; settle; im_off; xdotool type D'
expect_up_with full-width-space 'ABC　D'

echo "input-methods ($framework): passed; screenshots in $artifacts"
