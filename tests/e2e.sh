#!/usr/bin/env bash
# The program in a real window under a real window manager, driven as a user
# would with the keyboard. Usage: e2e.sh PROGRAM ARTIFACT_DIR
source "$(dirname "$0")/x11.sh"
program=$1 artifacts=$2
mkdir -p "$artifacts"

start_x11
# The window is made where it is to stand, the client centred while the frame
# is unknown: a window manager that takes only that place still centres it.
watch_creations
start_program "$program"
created=$(grep -A1 '^CreateNotify' "$CREATIONS" | grep -o '([0-9-]*,[0-9-]*), width 317, height 241' | head -n1)
[[ "$created" == "($(((1280 - 317) / 2)),$(((1024 - 241) / 2))), width 317, height 241" ]] ||
    fail "the window was made at '$created'"

# Caption, task bar name and class, as the window manager sees them.
[[ "$(xprop -id "$APP_WINDOW" _NET_WM_NAME)" == '_NET_WM_NAME(UTF8_STRING) = "Tavrello"' ]] ||
    fail "caption: $(xprop -id "$APP_WINDOW" _NET_WM_NAME)"
xprop -id "$APP_WINDOW" _NET_WM_ICON_NAME | grep -qF '"カラーコード変換"' || fail "icon name"
xprop -id "$APP_WINDOW" WM_CLASS | grep -qF '"tavrello", "tavrello"' || fail "window class"

# Outer size 317 x 241 with the frame, centred on the 1280 x 1024 screen.
read -r outer_width outer_height frame_x frame_y <<<"$(outer_geometry "$APP_WINDOW")"
[[ "${outer_width}x$outer_height" == 317x241 ]] || fail "outer size ${outer_width}x$outer_height"
[[ "$frame_x,$frame_y" == "$(((1280 - 317) / 2)),$(((1024 - 241) / 2))" ]] ||
    fail "placed at $frame_x,$frame_y"

# The swatch (72, 24, 65 x 65) is white at start, inside its black pen.
[[ "$(swatch)" == "#FFFFFF" ]] || fail "swatch at start: $(swatch)"
[[ "$(pixel_at "$APP_WINDOW" 72 24)" == "#000000" ]] || fail "swatch pen"
import -window root "$artifacts/start.png"

# Six digits move the focus to "↑"; Enter applies them: pure red.
xdotool type --delay 30 0000FF
xdotool key Return
wait_for '[[ "$(swatch)" == "#FF0000" ]]' "a red swatch"

# A bad entry shows the error box over the window; OK closes it.
xdotool key shift+Tab shift+Tab shift+Tab ctrl+a
xdotool type --delay 30 zz
xdotool key Tab Tab Tab space
box=$(wait_window "カラーコード変換")
import -window root "$artifacts/error-box.png"
xdotool key Return
wait_for '! xdotool search --onlyvisible --name "^カラーコード変換$" >/dev/null' "the box to close"
[[ "$(swatch)" == "#FF0000" ]] || fail "the failed entry changed the swatch"

# The real color dialog: open it from "色の選択", type a color, confirm.
xdotool key Tab space
dialog=$(wait_window "色を選択")
[[ -n "$dialog" ]] || fail "no color dialog"
expect_dialog_placed "$dialog"
xdotool key alt+h ctrl+a
xdotool type --delay 30 '#00ff00'
import -window root "$artifacts/color-dialog.png"
xdotool key Return
wait_for '[[ "$(swatch)" == "#00FF00" ]]' "a green swatch"
import -window root "$artifacts/after-dialog.png"

xdotool key alt+q
expect_exit_zero
echo "e2e: passed; screenshots in $artifacts"
