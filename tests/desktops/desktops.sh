# Shared by the desktop tests: one headless desktop of a given kind, the
# program started in an empty home, and what it shows. Source it; every
# function fails the test with a message on stderr. Everything started here is
# stopped when the script ends, and the end fails if any of it outlives that.
#
# Kinds: openbox (Xvfb), mutter-xwayland and weston-xwayland (a Wayland
# compositor with its X server; the program is given both displays, as in a
# Wayland session), mutter-wayland (the compositor without X). Mutter runs
# nested in an Xvfb where it still can (up to 48), else headless.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/mutter.sh"

export LANG=C.UTF-8
unset DISPLAY XAUTHORITY DBUS_SESSION_BUS_ADDRESS

# The test's folder holds the desktop's home: the desktop and the program share it.
SESSION=$TEST_TMP
make_sandbox "$SESSION"
mkdir -p "$SESSION/shots"
export "${SANDBOX_ENV[@]}"
SCREEN_W=1280 SCREEN_H=1024
MUTTER_HEADLESS=

start_bus() {
    launch_session_bus
    export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
}

# PipeWire and its session manager, for mutter's screen cast.
start_pipewire() {
    pipewire >"$SESSION/pipewire.log" 2>&1 &
    STARTED+=($!)
    wait_until '[[ -S "$XDG_RUNTIME_DIR/pipewire-0" ]]' 20 PipeWire
    wireplumber >"$SESSION/wireplumber.log" 2>&1 &
    STARTED+=($!)
}

# Headless mutter's keyboard and screen (mutter-remote.py), ready once its
# screen cast has sent a frame.
start_mutter_remote() {
    mkfifo "$SESSION/remote.in" "$SESSION/remote.out"
    python3 "$(dirname "${BASH_SOURCE[0]}")/mutter-remote.py" <"$SESSION/remote.in" \
        >"$SESSION/remote.out" 2>"$SESSION/remote.log" &
    REMOTE_PID=$!
    STARTED+=("$REMOTE_PID")
    exec {REMOTE_IN}>"$SESSION/remote.in" {REMOTE_OUT}<"$SESSION/remote.out"
    at_exit stop_mutter_remote
    local reply
    read -r -t 60 reply <&$REMOTE_OUT || true
    [[ $reply =~ ^node\ ([0-9]+)$ ]] ||
        fail "no screen cast from mutter: '$reply' $(cat "$SESSION/remote.log" "$SESSION/wireplumber.log")"
}

# Ends mutter-remote.py through its input, before mutter: then mutter has
# no cast to close as it quits.
stop_mutter_remote() {
    exec {REMOTE_IN}>&-
    poll '! running "$REMOTE_PID"' 10 || true
}

# Sends one command to mutter-remote.py and waits for it to be done.
remote() {
    local reply
    echo "$*" >&$REMOTE_IN
    read -r -t 30 reply <&$REMOTE_OUT || true
    [[ $reply == ok ]] || fail "mutter's remote desktop: '$*': '$reply' $(cat "$SESSION/remote.log")"
}

# Mutter for a desktop test. Keys come through its remote desktop or its
# Xvfb, whose press and release a loaded machine holds apart for longer than
# the repeat delay: the program would see the key repeated. The settings are
# the test's own.
start_desktop_mutter() {
    export GSETTINGS_BACKEND=keyfile
    gsettings set org.gnome.desktop.peripherals.keyboard repeat false
    start_mutter "$@"
}

# The color dialog on Wayland, once it has the keyboard: sets DIALOG (its
# xdg_toplevel). Its title tells it from the main window.
wait_wayland_dialog() {
    wait_until 'grep -q "xdg_toplevel@[0-9]*.set_title(\"色を選択\")" <(wayland_trace)' 20 "the color dialog"
    DIALOG=$(grep -o 'xdg_toplevel@[0-9]*.set_title("色を選択")' <(wayland_trace) | tail -n1 | cut -d. -f1)
    wait_until 'grep -q "wl_keyboard@[0-9]*.enter(" <(wayland_trace | sed -n "/$DIALOG.set_title/,\$p")' 20 "the dialog to have the keyboard"
}

# Escape closes the color dialog on Wayland.
close_wayland_dialog() {
    keys key Escape
    wait_until 'grep -q -- "-> $DIALOG.destroy()" <(wayland_trace)' 20 "the dialog to close"
}

# Starts a desktop of kind $1: sets DISPLAY and/or WAYLAND_DISPLAY for the program.
start_desktop() {
    KIND=$1
    # A session bus of the test's own, so that none is launched behind it.
    start_bus
    case $KIND in
    openbox)
        start_xvfb "${SCREEN_W}x${SCREEN_H}x24"
        export DISPLAY=$XVFB
        start_openbox
        ;;
    mutter-xwayland | mutter-wayland)
        # What a GNOME session on Wayland tells the programs it starts.
        export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
        local x11=() mode environment=()
        [[ $KIND == mutter-wayland ]] && x11=(--no-x11)
        if mutter --help 2>&1 | grep -q -- '--nested'; then
            # A window on an Xvfb of ours, which is its screen and keyboard.
            MUTTER_HEADLESS=
            start_xvfb "${SCREEN_W}x${SCREEN_H}x24"
            mode=(--nested)
            environment=(DISPLAY="$XVFB" MUTTER_DEBUG_DUMMY_MODE_SPECS="${SCREEN_W}x${SCREEN_H}")
        else
            # Mutter 49 and later nest no more: headless, with one virtual
            # monitor, read through its screen cast and typed on through its
            # remote desktop, both on PipeWire.
            MUTTER_HEADLESS=1
            start_pipewire
            mode=(--headless --virtual-monitor "${SCREEN_W}x${SCREEN_H}")
        fi
        start_desktop_mutter "${environment[@]}" "${mode[@]}" "${x11[@]}"
        [[ -z $MUTTER_HEADLESS ]] || start_mutter_remote
        ;;
    weston-xwayland)
        weston --backend=headless-backend.so --use-pixman --width=$SCREEN_W --height=$SCREEN_H \
            --socket=wayland-test --xwayland --debug --idle-time=0 \
            --log="$SESSION/weston.log" >/dev/null 2>&1 &
        STARTED+=($!)
        wait_until 'grep -q "xserver listening on display" "$SESSION/weston.log" 2>/dev/null' 30 weston
        export WAYLAND_DISPLAY=wayland-test
        export DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$SESSION/weston.log" | grep -o ':[0-9]*')
        ;;
    *) fail "unknown desktop $KIND" ;;
    esac
}

# Starts the program ($@) on the desktop, its Wayland traffic logged; sets APP_PID.
start_program() {
    APP_LOG=$SESSION/program.log
    WAYLAND_DEBUG=client "$@" 2>"$APP_LOG" &
    APP_PID=$!
    STARTED+=($APP_PID)
}

# The program's Wayland traffic so far, objects named "interface@id" as
# libwayland wrote them before 1.23 ("interface#id" since, after a queue name).
wayland_trace() {
    sed -E 's/([A-Za-z_][A-Za-z0-9_]*)#([0-9]+)/\1@\2/g' "$APP_LOG"
}

# The program's own visible X window titled $1, once there. A frame drawn by
# another client (mutter-x11-frames) carries the same title: the window's class
# tells them apart.
wait_own_window() {
    local title=$1 window=
    poll 'window=$(own_windows "$title" | head -n1); [[ -n "$window" ]]' 20 || true
    echo "$window"
}
own_windows() {
    local window
    for window in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        xprop -id "$window" WM_CLASS 2>/dev/null | grep -q '^WM_CLASS(STRING) = "tavrello",' && echo "$window"
    done
    return 0
}

# The program's visible main window, once there: sets APP_WINDOW.
wait_x_window() {
    APP_WINDOW=$(wait_own_window Tavrello)
    [[ -n "$APP_WINDOW" ]] || fail "no X window appeared within 20 s"
    [[ "$(xprop -id "$APP_WINDOW" _NET_WM_PID)" == "_NET_WM_PID(CARDINAL) = $APP_PID" ]] ||
        fail "the window $APP_WINDOW is not the program's: $(xprop -id "$APP_WINDOW" _NET_WM_PID WM_CLASS)"
}

# Weston: where it shows the top-level window titled $1 (its whole surface,
# shadow included): "X Y", from its scene graph.
view_at() {
    timeout 5 weston-debug scene-graph 2>/dev/null |
        awk -v title="top-level window '$1'" 'index($0, title) {found = 1; next}
            found && /position:/ {gsub(/[(),]/, " "); print $2, $3; exit}'
}

# A picture of the whole desktop, into $1.
screenshot() {
    case $KIND in
    weston-xwayland)
        local dir=$SESSION/shooter
        rm -rf "$dir" && mkdir -p "$dir"
        (cd "$dir" && weston-screenshooter >/dev/null 2>&1) || fail "weston-screenshooter failed"
        mv "$dir"/*.png "$1"
        ;;
    mutter-*)
        if [[ -n $MUTTER_HEADLESS ]]; then
            rm -f "$1"
            remote shot "$1"
        else
            DISPLAY=$XVFB import -window root "$1"
        fi
        ;;
    *) import -window root "$1" ;;
    esac
}

# Keys go to the focused window: through the Xvfb that nested mutter reads or
# headless mutter's remote desktop, else to the X display. Headless weston has
# no keyboard to focus X windows with, so there they are sent to the window
# $KEY_WINDOW itself; a key that closes it makes the key-up fail, so what the
# keys did is checked instead.
keys() {
    case $KIND in
    mutter-*)
        if [[ -z $MUTTER_HEADLESS ]]; then
            DISPLAY=$XVFB xdotool "$@"
        elif [[ $1 == type ]]; then
            remote type "${@: -1}" # its pace is the helper's
        else
            remote "$@"
        fi
        ;;
    weston-*) xdotool "$1" --window "$KEY_WINDOW" "${@:2}" 2>/dev/null || true ;;
    *) xdotool "$@" ;;
    esac
}

# How many pixels of the region W H X Y of picture $1 are near color $2.
count_color() {
    convert "$1" -crop "$3x$4+$5+$6" +repage -fuzz "${7:-25}%" -fill white +opaque "$2" \
        -fill black -opaque "$2" -format '%[fx:round((1-mean)*w*h)]' info:
}

# The client origin in picture $1 of a window whose swatch is pure red: "X Y".
origin_by_red_swatch() {
    local box
    box=$(convert "$1" -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' -trim info: | awk '{print $3, $4}')
    [[ "$box" =~ ^63x63\ [0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] ||
        { echo "no 63x63 red swatch in the picture: $box" >&2; return 1; }
    # The swatch's interior starts inside its one-pixel pen at (72, 24).
    echo "$((BASH_REMATCH[1] - 73)) $((BASH_REMATCH[2] - 25))"
}

# Every control of the window whose client origin in picture $1 is ($2, $3)
# is drawn where the layout puts it: the swatch's pen, both hint lines, the
# field's text, both button rows and the Close button's caption.
expect_controls_visible() {
    local shot=$1 x=$2 y=$3 n
    [[ "$(convert "$shot" -crop "1x1+$((x + 72))+$((y + 24))" -depth 8 txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}')" == "#000000" ]] ||
        fail "the swatch's pen is not at (72, 24)"
    n=$(count_color "$shot" '#000080' 138 12 $((x + 40)) $((y + 168)) 30)
    ((n >= 40)) || fail "first hint line: $n navy pixels"
    n=$(count_color "$shot" '#000080' 113 12 $((x + 16)) $((y + 184)) 30)
    ((n >= 40)) || fail "second hint line: $n navy pixels"
    n=$(count_color "$shot" '#000000' 61 16 $((x + 74)) $((y + 138)) 40)
    ((n >= 20)) || fail "the field's text: $n dark pixels"
    n=$(count_color "$shot" '#000000' 71 21 $((x + 202)) $((y + 170)) 40)
    ((n >= 20)) || fail "the Close button's caption: $n dark pixels"
    n=$(count_color "$shot" '#000000' 49 25 $((x + 80)) $((y + 96)) 40)
    ((n >= 20)) || fail "the arrow buttons: $n dark pixels"
    n=$(count_color "$shot" '#000000' 71 21 $((x + 154)) $((y + 50)) 40)
    ((n >= 20)) || fail "the color button's caption: $n dark pixels"
}
