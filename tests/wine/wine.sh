# shellcheck shell=bash
# Shared by the Wine tests: the Windows program under Wine in Japanese, on a
# private X server with a window manager, in the prefix that prefix.sh made.
# Source it; every function fails the test with a message on stderr.

source "$(dirname "${BASH_SOURCE[0]}")/../x11.sh"

# Wine in Japanese (see the script), the shell itself in the harness's C.UTF-8.
WINE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/japanese-wine
WINESERVER=/usr/lib/wine/wineserver

# Makes ja_JP.UTF-8 usable for Wine whatever the caller's locale: a machine
# without it gets it generated under $1, no root needed.
japanese_locale() {
    local dir=$1
    unset LANGUAGE LOCPATH
    if [[ "$(env LC_ALL=ja_JP.UTF-8 locale charmap 2>/dev/null)" != UTF-8 ]]; then
        if [[ ! -d "$dir/locale/ja_JP.UTF-8" ]]; then
            mkdir -p "$dir/locale"
            localedef -i ja_JP -f UTF-8 "$dir/locale/ja_JP.UTF-8" ||
                fail "could not generate ja_JP.UTF-8"
        fi
        export LOCPATH=$dir/locale
    fi
    [[ "$(env LC_ALL=ja_JP.UTF-8 locale charmap 2>&1)" == UTF-8 ]] || fail "ja_JP.UTF-8 is not usable"
}

# Everything Wine reads and writes goes under $1: the prefix, and a home so
# that Wine's links to the user's folders point at nothing real.
use_wine_root() {
    WINE_ROOT=$1
    japanese_locale "$WINE_ROOT"
    export WINEPREFIX=$WINE_ROOT/prefix HOME=$WINE_ROOT/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_RUNTIME_DIR=$WINE_ROOT/runtime
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    export WINEDEBUG=-all
    # No offer to download Mono or Gecko, no menu entries written.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    unset WINELOADER WINEARCH WINEDLLPATH
}

# Kills this prefix's server and every Windows process in it.
stop_wine() {
    [[ -n "${WINEPREFIX:-}" ]] || return 0
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w 2>/dev/null || true
}

# Starts this prefix's server so that it stays between programs. A Windows
# process that was still starting when the last server was stopped starts a
# server of its own, which -p then finds running (status 2): stop it, again.
start_wine_server() {
    local status
    for _ in 1 2 3; do
        status=0
        "$WINESERVER" -p || status=$?
        ((status == 2)) || break
        stop_wine
    done
    ((status == 0)) || fail "wineserver -p exited with status $status"
}

# A Windows program whose output we read. The first program of a session
# starts Wine's services, which keep its output open: session_start runs a
# first one with output to /dev/null.
wine_out() { "$WINE" "$@" </dev/null; }
wintool() { wine_out "$WINTOOL" "$@"; }

# Starts this prefix's server and checks that Wine runs in it: sets WINE_DPI
# to the density the Windows side sees.
start_wine_session() {
    start_wine_server
    "$WINE" reg query 'HKCU\Control Panel\Desktop' </dev/null >/dev/null 2>&1 ||
        fail "Wine does not run in $WINEPREFIX"
    WINE_DPI=$(wintool screen) || fail "wintool screen failed"
    read -r _ _ WINE_DPI <<<"$WINE_DPI"
}

# Starts Wine's server and services at the density $1 (dots per inch) and
# checks that the Windows side sees it; they are stopped at the end.
session_start() {
    local dpi=$1
    at_exit stop_wine
    stop_wine
    start_wine_session
    if [[ "$WINE_DPI" != "$dpi" ]]; then
        # The density is read when the desktop starts: set it, then restart.
        "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
            </dev/null >/dev/null 2>&1 || fail "could not set LogPixels"
        stop_wine
        start_wine_session
        [[ "$WINE_DPI" == "$dpi" ]] || fail "Wine runs at $WINE_DPI dpi, not $dpi"
    fi
}

# Starts the Windows program and waits for its window "Tavrello": sets
# APP_PID (the Windows process; wine64 returns its exit code) and APP_WINDOW.
start_windows_program() {
    "$WINE" "$1" </dev/null &
    APP_PID=$!
    STARTED+=("$APP_PID")
    APP_WINDOW=
    poll 'APP_WINDOW=$(main_x_window) ||
        { kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before showing its window"; false; }' 30 ||
        fail "no window 'Tavrello' within 30 s"
    # --sync waits about 15 s for a Wine window: activate, then watch.
    xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
    wait_for 'active_window_is "$APP_WINDOW"' "the window $APP_WINDOW to be active (active: $(xdotool getactivewindow 2>&1))"
}

# The program's X window named "Tavrello" that is more than a placeholder
# pixel; fails while there is none. Both conditions (--all): alone, the name
# also finds the frame that mutter 48's frames client names after the window.
main_x_window() {
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Tavrello$' 2>/dev/null); do
        [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == Tavrello ]] || continue
        xwininfo -id "$id" 2>/dev/null | awk '/Width:/ {w=$2} END {exit !(w > 1)}' || continue
        echo "$id"
        return 0
    done
    return 1
}

# Waits up to about ten seconds for "$1" to print "$2"; fails with what it printed.
expect_output() {
    local command=$1 wanted=$2 seen=
    poll '{ seen=$(eval "$command" 2>&1) || true; } && [[ "$seen" == "$wanted" ]]' 8 ||
        fail "$3: wanted '$wanted', got '$seen'"
}
expect_focus() { expect_output 'wintool focus' "$1" "the focused control"; }
expect_field() { expect_output 'wintool text Tavrello Edit' "$1" "the field's text"; }

# Waits for the error box, a dialog captioned with the application title, to
# open or to close.
expect_box() { wait_for 'wintool box "カラーコード変換" >/dev/null 2>&1' "the error box"; }
expect_no_box() { wait_for '! wintool box "カラーコード変換" >/dev/null 2>&1' "the error box to close"; }

# Fails unless a region "X Y WIDTH HEIGHT" of the screen has at least $2
# pixels of a strong red, as the stop icon's disc has and the others lack.
expect_red_in() {
    local x y w h count
    read -r x y w h <<<"$1"
    count=$(screen_region "$w" "$h" "$x" "$y" txt:- |
        awk -F'[(),]' 'NR > 1 && $3 > 160 && $4 < 90 && $5 < 90 {n++} END {print n + 0}')
    ((count >= $2)) || fail "$count red pixels in $1, wanted $2"
}

# The start of every test: the prefix of this run, X, and Wine at $2 dpi.
# Usage: wine_test ROOT DPI
wine_test() {
    [[ -f "$1/ready" ]] || fail "no Wine prefix in $1: the wine_prefix fixture makes it"
    use_wine_root "$1"
    [[ -f "$WINTOOL" ]] || fail "no helper at '$WINTOOL'"
    start_x11
    session_start "$2"
}

# Restores the minimised program from its task bar entry, X window $1, and
# waits for its window to be active again.
restore_from_task_bar() {
    local task_entry=$1
    # Asked again while Wine has not taken the request, as a user clicks again;
    # xdotool complains that a minimised window is on no desktop, and asks.
    for _ in $(seq 10); do
        xdotool windowactivate "$task_entry" 2>/dev/null || true
        for _ in $(seq 20); do
            active_window_is "$APP_WINDOW" && return 0
            sleep 0.1
        done
    done
    fail "the window did not come back: task bar entry $(xprop -id "$task_entry" WM_STATE | grep state:)," \
        "window $(xwininfo -id "$APP_WINDOW" | grep 'Map State:'), active $(xdotool getactivewindow 2>&1)"
}

# A Unix path as Windows sees it, on the drive Wine maps to /.
winepath_of() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }
