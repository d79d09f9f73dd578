#!/usr/bin/env bash
# Where a session bus exists, a screen reader still reaches the program: with
# accessibility switched on, as a screen reader switches it on, before the
# program starts or after, the program shows up on the accessibility bus with
# its window, as one application, under each desktop's settings (GNOME's and
# XFCE's start Qt's GTK theme, and with it GTK).
# Usage: accessibility-bus.sh PROGRAM
source "$(dirname "$0")/x11.sh"
in_private_session_bus "$@"
program=$1
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]] || fail "no session bus was started"

start_x11
a11y() { dbus-send --bus="$address" --reply-timeout=3000 --print-reply=literal "$@"; }
# What the desktop tells programs as its screen reader starts, and as it ends.
screen_reader() {
    bash "$(dirname "${BASH_SOURCE[0]}")/lib/screen-reader-switch.sh" "$1" ||
        fail "accessibility could not be switched $1"
}
screen_reader false
address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
[[ -n "$address" ]] || fail "no accessibility bus address"

# The bus names of the applications the registry lists for process $1.
applications_of() {
    local name
    for name in $(a11y --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
        org.a11y.atspi.Accessible.GetChildren | grep -o ':[0-9.]*'); do
        [[ "$(a11y --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetConnectionUnixProcessID \
            "string:$name" 2>/dev/null | awk '{print $2}')" == "$1" ]] && echo "$name"
    done
}

# The program's application on the bus holds its window 'Tavrello'.
shows_its_window() {
    local name path children
    for name in $(applications_of "$APP_PID"); do
        [[ "$(a11y --dest="$name" /org/a11y/atspi/accessible/root \
            org.freedesktop.DBus.Properties.Get string:org.a11y.atspi.Accessible string:Name 2>/dev/null)" == *tavrello* ]] ||
            continue
        children=$(dbus-send --bus="$address" --reply-timeout=3000 --print-reply --dest="$name" \
            /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren)
        for path in $(grep -o 'object path "[^"]*"' <<<"$children" | cut -d'"' -f2); do
            [[ "$(a11y --dest="$name" "$path" org.freedesktop.DBus.Properties.Get \
                string:org.a11y.atspi.Accessible string:Name)" == *Tavrello* ]] && return 0
        done
    done
    return 1
}

# name | the program's environment: the desktops and themes of themes.sh
settings=(
    "plain|"
    "gnome|XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11"
    "xfce|XDG_CURRENT_DESKTOP=XFCE"
    "kde|XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true"
    "gtk3|QT_QPA_PLATFORMTHEME=gtk3"
    "xdgdesktopportal|QT_QPA_PLATFORMTHEME=xdgdesktopportal"
    "qt6ct|QT_QPA_PLATFORMTHEME=qt6ct"
    "adwaita-dark-style|QT_STYLE_OVERRIDE=Adwaita-Dark"
)
failing=()
for row in "${settings[@]}"; do
    IFS='|' read -r name environment <<<"$row"
    for reader in before after; do
        [[ $reader == before ]] && screen_reader true
        # shellcheck disable=SC2086 # the environment is words
        start_program env $environment "$program"
        [[ $reader == after ]] && screen_reader true
        wait_for shows_its_window "$name, screen reader $reader the program: its window 'Tavrello' on the accessibility bus"
        # The registry learns of a second application a moment after the first.
        sleep 0.5
        count=$(applications_of "$APP_PID" | wc -l)
        echo "$name, screen reader $reader the program: $count accessible application(s)"
        ((count == 1)) || failing+=("$name ($count applications, screen reader $reader)")
        xdotool key alt+q
        expect_exit_zero
        screen_reader false
    done
done
((${#failing[@]} == 0)) || fail "not one application: ${failing[*]}"
echo "accessibility-bus: passed"
