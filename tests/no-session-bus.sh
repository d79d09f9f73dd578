#!/usr/bin/env bash
# On a display with no session bus (a bare window manager, ssh -X), and with
# no runtime folder named, a run leaves no process and no file behind and
# prints nothing. Needs dbus-launch, which is what would autolaunch a bus.
# Usage: no-session-bus.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1
command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is missing: nothing here would be tested"

start_x11

# Processes, D-Bus's above all, that the run left: any still holding its home.
left_processes() {
    local pid
    for pid in $(pgrep -d ' ' .); do
        [[ $pid == "$$" ]] && continue
        grep -qzx "HOME=$SANDBOX/home" "/proc/$pid/environ" 2>/dev/null && ps -o pid=,args= -p "$pid"
    done
    return 0
}

# A run that uses the window: a code applied, a bad one shown, then closed.
use_and_close() {
    xdotool type --delay 30 0000FF
    xdotool key Return shift+Tab shift+Tab shift+Tab
    xdotool type --delay 30 zz
    xdotool key Tab Tab Tab space
    wait_window "カラーコード変換" >/dev/null
    xdotool key Return
    wait_for '! xdotool search --onlyvisible --name "^カラーコード変換$" >/dev/null' "the box to close"
    xdotool key alt+q
    expect_exit_zero
}

# Runs the program with the runtime folder unset, $TMPDIR in the sandbox and
# the home at mode 0700 (a new home's mode on Debian); stderr to a file.
without_runtime_folder() {
    local sandbox=${HOME%/home}
    chmod 700 "$HOME"
    mkdir "$sandbox/tmp"
    unset XDG_RUNTIME_DIR
    TMPDIR="$sandbox/tmp" exec "$@" 2>"$sandbox/stderr"
}

# No session bus: none named, no socket in the runtime folder.
start_program env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS "$program"
use_and_close
left=$(left_processes)
[[ -z "$left" ]] || fail "processes outlive the program: $left"
left=$(find "$SANDBOX/home" "$SANDBOX/runtime" -mindepth 1)
[[ -z "$left" ]] || fail "files were written: $left"
rm -rf "$SANDBOX"

# Nor a runtime folder: Qt would make $TMPDIR/runtime-<user> and warn.
start_program env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    bash -c "$(declare -f without_runtime_folder); without_runtime_folder \"\$@\"" - "$program"
use_and_close
left=$(left_processes)
[[ -z "$left" ]] || fail "processes outlive the program: $left"
left=$(find "$SANDBOX/home" "$SANDBOX/tmp" -mindepth 1)
[[ -z "$left" ]] || fail "files were written: $left"
[[ ! -s "$SANDBOX/stderr" ]] || fail "the program printed: $(cat "$SANDBOX/stderr")"
echo "no-session-bus: passed"
