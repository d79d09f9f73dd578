#!/usr/bin/env bash
# Installs into a temporary prefix and starts the program the way its desktop
# entry says, from another folder, in an empty home. Usage: installed.sh BUILD_DIR
source "$(dirname "$0")/x11.sh"
build=$1
prefix=$TEST_TMP/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/tavrello.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[[ -n "$exec_line" ]] || fail "no Exec in $entry"
[[ -f "$prefix/share/icons/hicolor/32x32/apps/$(sed -n 's/^Icon=//p' "$entry").png" ]] ||
    fail "the entry's icon is not installed"

start_x11
cd /
PATH="$prefix/bin:$PATH" start_program $exec_line
# The icon may reach the X server a moment after the window is mapped.
wait_for "xprop -id $APP_WINDOW _NET_WM_ICON | grep -q 'Icon (32 x 32)'" "the window's 32 x 32 icon"
xprop -id "$APP_WINDOW" WM_CLASS | grep -qF "\"$(sed -n 's/^StartupWMClass=//p' "$entry")\"" ||
    fail "StartupWMClass does not match the window's class"
xdotool key alt+q
expect_exit_zero
echo "installed: passed"
