#!/usr/bin/env bash
# The code field as a user edits it in a real window: a key that moves the
# focus at five characters still acts on the selection, a paste stops at the
# first line break, and the error box names the whole entry.
# Usage: field-editing.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

start_x11
start_program "$program"

selection_is() { cmp -s <(xclip -o -selection "$1" 2>/dev/null) <(printf "$2"); }
expect_selection() {
    wait_for "selection_is $1 '$2'" "the $1 selection to hold '$2' (it holds: $(xclip -o -selection "$1" 2>/dev/null | od -An -c | head -c 200))"
}
expect_clipboard() { expect_selection clipboard "$1"; }
# Puts the bytes of $2 (printf format) in selection $1. xclip takes the
# selection from a process it forks, which on a busy machine can come after
# the next keys: a clip from before would then be pasted.
put() { printf "$2" | xclip -selection "$1" -i; expect_selection "$1" "$2"; }
clip() { put clipboard "$1"; }
box_open() { xdotool search --onlyvisible --name '^カラーコード変換$' >/dev/null 2>&1; }
# With the focus on "↑": press it, and check the box's message, copied with Ctrl+C.
expect_box_message() {
    local expected=$1
    clip 'none'
    xdotool key space
    wait_for box_open "the error box"
    xdotool key ctrl+c
    wait_for '[[ "$(xclip -o -selection clipboard | sed -n 4p)" == "$expected" ]]' \
        "the box to say '$expected' (it says: $(xclip -o -selection clipboard | sed -n 4,6p))"
    xdotool key Return
    wait_for '! box_open' "the box to close"
}
# From "↑" back to the field, which selects its whole text as Tab does.
to_field() { xdotool key shift+Tab shift+Tab shift+Tab; }
to_up() { xdotool key Tab Tab Tab; }

# 1. Five characters, all selected with the caret at the start; "9" replaces
# them and the focus is on "↑": Space paints the swatch from "9" (red 9).
xdotool type --delay 30 12345
xdotool key shift+Home
xdotool type 9
xdotool key space
wait_for '[[ "$(swatch)" == "#090000" ]]' "the swatch to show '9' applied (it shows $(swatch))"
to_field
clip 'none'
xdotool key ctrl+c
expect_clipboard '9'

# 2. Ctrl+C at five characters copies the selection and moves the focus to
# "↑"; the field keeps its text: Space applies 12345.
xdotool type --delay 30 12345
xdotool key shift+Home
clip 'none'
xdotool key ctrl+c
expect_clipboard '12345'
xdotool key space
wait_for '[[ "$(swatch)" == "#452301" ]]' "the swatch to show '12345' applied (it shows $(swatch))"
# Ctrl+X cuts it: the field is empty, and "↑" on an empty field paints black.
to_field
clip 'none'
xdotool key ctrl+x
expect_clipboard '12345'
xdotool key space
wait_for '[[ "$(swatch)" == "#000000" ]]' "the swatch to show '' applied (it shows $(swatch))"

# 6. A code copied from a terminal, with its newline: the field takes the
# line alone, so "↑" applies it with no error box.
to_field
clip '0000FF\n'
xdotool key ctrl+v
to_up
xdotool key space
wait_for '[[ "$(swatch)" == "#FF0000" ]]' "the pasted code to paint the swatch (it shows $(swatch))"
box_open && fail "an error box for a pasted code with its newline"
to_field
clip 'none'
xdotool key ctrl+c
expect_clipboard '0000FF'
# CR LF stops it too; what comes before is kept exactly, spaces and tab included.
clip ' z\tzz \r\nsecond line'
xdotool key ctrl+v
to_up
expect_box_message "'\$00 z	zz ' は整数ではありません."

# 3. A NUL in the entry: the box names the whole entry, the NUL drawn as ␀.
to_field
clip 'AB\0CD'
xdotool key ctrl+v
to_up
expect_box_message "'\$00AB␀CD' は整数ではありません."

# 6. X's middle-button paste of the selection stops at the line break too.
to_field
xdotool key BackSpace # five characters: the focus moves on, the selection goes
put primary '00FF00\nnext'
xdotool mousemove --window "$APP_WINDOW" 100 146 click 1 click 2
clip 'none'
xdotool key ctrl+a ctrl+c
expect_clipboard '00FF00'

xdotool key alt+q
expect_exit_zero
echo "field-editing: passed"
