#!/usr/bin/env bash
# Bad input through the running program: each entry is pasted into the field
# and applied with "↑"; the error box must come and go, and the field and the
# swatch stay as they were. Ends with rapid repeated "↑" and a normal close.
# Usage: robustness.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

start_x11
start_program "$program"
inputs="$SANDBOX/inputs" # removed with the sandbox
mkdir "$inputs"
head -c $((1 << 20)) /dev/zero | tr '\0' z >"$inputs/megabyte"
for byte in $(seq 1 255); do printf "\\$(printf %03o "$byte")"; done >"$inputs/every-byte"
printf '<b>x</b>' >"$inputs/markup"
printf '%%s%%n%%1' >"$inputs/format"
printf 'שלום مرحبا' >"$inputs/right-to-left"
printf 'e\xcc\x81\xcc\x88a\xe2\x80\x8d\xf0\x9f\x98\x80' >"$inputs/combining"

field() { # the field's text, through the clipboard; focus ends on the field
    xdotool key ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null | sha256sum
}
box_open() { xdotool search --onlyvisible --name '^カラーコード変換$' >/dev/null 2>&1; }
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the program died"; }

for input in "$inputs"/*; do
    name=$(basename "$input")
    xclip -selection clipboard -i "$input"
    xdotool key ctrl+a ctrl+v
    before=$(field)
    swatch_before=$(swatch)
    started=$(date +%s%N)
    xdotool key Tab Tab Tab space # "↑"
    # A megabyte's box took 4 to 5 s on a loaded machine, longer under the
    # sanitizers.
    wait_until box_open 30 "the error box for $name"
    echo "$name: box after $((($(date +%s%N) - started) / 1000000)) ms"
    read -r box_width box_height box_x box_y <<<"$(outer_geometry "$(wait_window "カラーコード変換")")"
    ((box_x >= 0 && box_y >= 0 && box_x + box_width <= 1280 && box_y + box_height <= 1024)) ||
        fail "the box for $name (${box_width}x$box_height at $box_x,$box_y) leaves the screen"
    xdotool key Return
    wait_for '! box_open' "the box for $name to close"
    alive
    [[ "$(swatch)" == "$swatch_before" ]] || fail "$name changed the swatch"
    xdotool key shift+Tab shift+Tab shift+Tab
    [[ "$(field)" == "$before" ]] || fail "$name changed the field"
done

# Rapid "↑" on a bad entry, faster than the box can come and go: keys that
# reach the window while the box is up are dropped, so a box may be left
# open at the end; it must still answer Return, and nothing else may change.
xdotool key Tab Tab Tab
for _ in $(seq 20); do xdotool key --delay 20 space Return; done
for _ in $(seq 10); do
    sleep 0.5
    box_open || break
    xdotool key Return
done
wait_for '! box_open' "the last box to close"
alive
xdotool key shift+Tab shift+Tab shift+Tab
[[ "$(field)" == "$before" ]] || fail "repeated presses changed the field"

xdotool key alt+q
expect_exit_zero
echo "robustness: passed"
