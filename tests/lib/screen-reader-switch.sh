#!/usr/bin/env bash
# Switches accessibility on or off on the session bus, as a desktop does when
# its screen reader starts or ends: ScreenReaderEnabled where the bus has it,
# else IsEnabled (at-spi2-core 2.62 dropped ScreenReaderEnabled; Qt 6.4 follows
# only that one once a program runs).
# Usage: screen-reader-switch.sh true|false
set -euo pipefail
status() { # METHOD ARGUMENTS...
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        "org.freedesktop.DBus.Properties.$1" string:org.a11y.Status "${@:2}"
}
status Get string:IsEnabled >/dev/null || { echo "no accessibility bus service (at-spi2-core)" >&2; exit 1; }
property=IsEnabled
status Get string:ScreenReaderEnabled >/dev/null 2>&1 && property=ScreenReaderEnabled
status Set "string:$property" "variant:boolean:$1" >/dev/null
