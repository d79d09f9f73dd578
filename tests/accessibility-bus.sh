#!/usr/bin/env bash
# Where a session bus exists, a screen reader still reaches the program: with
# accessibility switched on, as a screen reader switches it on, the program
# shows up on the accessibility bus with its window.
# Usage: accessibility-bus.sh PROGRAM
source "$(dirname "$0")/x11.sh"
in_private_session_bus "$@"
program=$1
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "no session bus was started"

start_x11
# What a screen reader does when it starts.
a11y() { dbus-send --bus="$address" --reply-timeout=3000 --print-reply=literal "$@"; }
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled variant:boolean:true \
    >/dev/null || fail "no accessibility bus service (at-spi2-core)"
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
[[ -n "$address" ]] || fail "no accessibility bus address"

start_program "$program"

# The program's accessible root on the bus: its name, and that of its window.
found() {
    local name children
    for name in $(a11y --dest=org.freedesktop.DBus / org.freedesktop.DBus.ListNames | tr ' ' '\n' | grep '^:'); do
        [[ "$(a11y --dest="$name" /org/a11y/atspi/accessible/root \
            org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:Name 2>/dev/null)" == *tavrello* ]] ||
            continue
        children=$(dbus-send --bus="$address" --reply-timeout=3000 --print-reply --dest="$name" \
            /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren)
        local path
        for path in $(grep -o 'object path "[^"]*"' <<<"$children" | cut -d'"' -f2); do
            [[ "$(a11y --dest="$name" "$path" org.freedesktop.DBus.Properties.Get \
                string:org.a11y.atspi.Accessible string:Name)" == *Tavrello* ]] && return 0
        done
    done
    return 1
}
wait_for found "the program and its window 'Tavrello' on the accessibility bus"

xdotool key alt+q
expect_exit_zero
echo "accessibility-bus: passed"
