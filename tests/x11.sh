# Shared by the real-window tests: a private X server with a window manager,
# the program started in an empty home, and a look at what it shows.
# Source it; every function fails the test with a message on stderr, and what
# it starts ends with the script (tests/lib/).
source "$(dirname "${BASH_SOURCE[0]}")/lib/xserver.sh"

# Starts fcitx5 with anthy, in the configuration folder $XDG_CONFIG_HOME and
# on the session bus, logging to $1: sets IM_PID. Turned on, it types
# hiragana; fcitx5-remote -o and -c turn it on and off.
start_fcitx5() {
    local log=$1
    mkdir -p "$XDG_CONFIG_HOME/fcitx5/conf"
    printf '%s\n' '[Groups/0]' 'Name=Default' 'Default Layout=us' 'DefaultIM=anthy' '' \
        '[Groups/0/Items/0]' 'Name=keyboard-us' 'Layout=' '' \
        '[Groups/0/Items/1]' 'Name=anthy' 'Layout=' '' \
        '[GroupOrder]' '0=Default' >"$XDG_CONFIG_HOME/fcitx5/profile"
    # An X program is told of the composition, as a Qt one is, rather than
    # fcitx5 drawing it in a window of its own.
    echo 'UseOnTheSpot=True' >"$XDG_CONFIG_HOME/fcitx5/conf/xim.conf"
    fcitx5 --disable=wayland,notificationitem >"$log" 2>&1 &
    IM_PID=$!
    STARTED+=("$IM_PID")
    # Asked before it owns its name, fcitx5-remote would have the bus start
    # another fcitx5, with the caller's own configuration.
    fcitx5_owns_its_name() {
        dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus / \
            org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
    }
    wait_for fcitx5_owns_its_name "fcitx5 on the session bus (log: $log)"
}

# Starts Xvfb, of SCREEN_SIZE (1280x1024x24 unless set), and openbox on it:
# sets XVFB_PID, DISPLAY and WM_PID.
start_x11() {
    start_xvfb "${SCREEN_SIZE:-}"
    export DISPLAY=$XVFB
    start_openbox
}

# Starts the program with an empty home and XDG folders under $SANDBOX, and
# waits for its window: sets APP_PID and APP_WINDOW. A test that starts it
# again keeps the same $SANDBOX.
start_program() {
    SANDBOX=${SANDBOX:-$(mktemp -d -p "$TEST_TMP" sandbox.XXXXXX)}
    make_sandbox "$SANDBOX"
    remove_at_exit "$SANDBOX"
    (export "${SANDBOX_ENV[@]}" && exec "$@") &
    APP_PID=$!
    STARTED+=("$APP_PID")
    # Both conditions (--all), not either: a frame another client draws, as
    # mutter 48's does, carries the window's title.
    APP_WINDOW=$(search_window --all --onlyvisible --pid "$APP_PID" --name '^Tavrello$') ||
        fail "no window appeared within 20 s"
    xdotool windowactivate --sync "$APP_WINDOW" >/dev/null 2>&1 || true
    wait_for 'active_window_is "$APP_WINDOW"' "the window to be active"
}

# The swatch's color, from the middle of its 65 x 65 at (72, 24) in the
# program's window APP_WINDOW, where the layout puts it.
swatch() { pixel_at "$APP_WINDOW" 104 56; }

# Fails unless dialog $1 stands, frame and all, across the middle of the
# 1280 x 1024 screen with a third of the free height above it; $2 names the
# case in the message.
expect_dialog_placed() {
    local width height x y
    read -r width height x y <<<"$(outer_geometry "$1")"
    [[ "$x,$y" == "$(((1280 - width) / 2)),$(((1024 - height) / 3))" ]] ||
        fail "${2:+$2: }dialog (${width}x$height) placed at $x,$y"
}
