#!/usr/bin/env bash
# The Windows program under Wine in a real window, driven with the keyboard as
# a user would, read back through the clipboard and the controls' own texts.
# Usage: window.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

# The window as the window manager and a task bar list it: sets task_entry,
# the task bar's entry to the window.
window_as_listed() {
    local listed id
    # Caption as the window manager sees it.
    [[ "$(xprop -id "$APP_WINDOW" _NET_WM_NAME)" == '_NET_WM_NAME(UTF8_STRING) = "Tavrello"' ]] ||
        fail "caption: $(xprop -id "$APP_WINDOW" _NET_WM_NAME)"

    # What a task bar lists: one window, named with the application title.
    listed=()
    for id in $(xdotool search --onlyvisible --pid "$APP_PID" --name . 2>/dev/null); do
        xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
        listed+=("$(xdotool getwindowname "$id")")
        task_entry=$id
    done
    [[ "${listed[*]}" == "カラーコード変換" ]] || fail "the task bar lists: ${listed[*]}"
}

# Outer size 317 x 241, centred on the 1280 x 1024 screen; the X window shows
# the client area where Windows says it is.
size_and_place() {
    local screen_width screen_height x y width height client_x client_y client_width client_height
    local x_width x_height origin_x origin_y
    read -r screen_width screen_height _ <<<"$(wintool screen)"
    [[ "${screen_width}x$screen_height" == 1280x1024 ]] || fail "Wine sees a ${screen_width}x$screen_height screen"
    { read -r x y width height; read -r client_x client_y client_width client_height; } <<<"$(wintool rect Tavrello)"
    [[ "${width}x$height" == 317x241 ]] || fail "outer size ${width}x$height"
    [[ "$x,$y" == "$(((1280 - 317) / 2)),$(((1024 - 241) / 2))" ]] || fail "placed at $x,$y"
    read -r x_width x_height origin_x origin_y <<<"$(client_geometry "$APP_WINDOW")"
    [[ "$origin_x,$origin_y ${x_width}x$x_height" == "$client_x,$client_y ${client_width}x$client_height" ]] ||
        fail "client area $client_x,$client_y ${client_width}x$client_height for Windows, $origin_x,$origin_y ${x_width}x$x_height on X"
}

# What the user sees first.
start_state() {
    # The focus starts in the empty field.
    expect_focus "Edit "

    # The swatch (72, 24, 65 x 65) is white at start, inside its black pen.
    [[ "$(swatch)" == "#FFFFFF" ]] || fail "swatch at start: $(swatch)"
    [[ "$(pixel_at "$APP_WINDOW" 72 24)" == "#000000" ]] || fail "swatch pen: $(pixel_at "$APP_WINDOW" 72 24)"
    import -window root "$artifacts/wine-start.png"
}

# "↓" (two tabs on) writes the swatch's code; the clipboard reads it back.
code_from_the_swatch() {
    xdotool key Tab Tab
    expect_focus "Button ↓"
    xdotool key space
    expect_field FFFFFF
    xdotool key shift+Tab shift+Tab ctrl+a ctrl+c
    expect_output 'xclip -o -selection clipboard' FFFFFF "the clipboard"
}

# Emptied with the selection and Backspace, the field takes six digits; the
# sixth moves the focus to "↑" and is still entered; Enter paints pure red.
six_digits_and_enter() {
    xdotool key ctrl+a BackSpace
    expect_field ""
    expect_focus "Edit "
    xdotool type --delay 50 0000F
    expect_focus "Edit 0000F"
    xdotool type --delay 50 F
    expect_focus "Button ↑"
    expect_field 0000FF
    xdotool key Return
    expect_output swatch "#FF0000" "the swatch after Enter"
}

# A seventh character leaves the focus where it is: "#" put in front.
seventh_character() {
    xdotool key shift+Tab shift+Tab shift+Tab
    expect_focus "Edit 0000FF"
    xdotool key ctrl+a
    xdotool type --delay 50 FFFFFF
    expect_field FFFFFF
    xdotool key shift+Tab shift+Tab shift+Tab Home
    xdotool type --delay 50 '#'
    expect_field "#FFFFFF"
    expect_focus "Edit #FFFFFF"
}

# "↑" with "#FFFFFF": the stop box, owned by the window, captioned with the
# application title; the swatch stays red.
error_box() {
    local box expected icon_rect
    xdotool key Tab Tab Tab
    expect_focus "Button ↑"
    xdotool key space
    expect_box
    box=$(wintool box "カラーコード変換")
    expected="text='\$00#FFFFFF' は整数ではありません.
buttons=OK
icon=yes
owner=Tavrello"
    [[ "$box" == "$expected" ]] || fail "the box: $box"
    import -window root "$artifacts/wine-error-box.png"
    read -r icon_rect <<<"$(wintool control "カラーコード変換" 1088 | cut -d' ' -f1-4)"
    expect_red_in "$icon_rect" 100
    xdotool key Return
    expect_no_box
    [[ "$(swatch)" == "#FF0000" ]] || fail "the failed entry changed the swatch to $(swatch)"
    expect_field "#FFFFFF"
}

# A long entry, pasted: the box shows the message as it is, in one piece, while
# it fits on the screen (without a space: 201 letters of 6 pixels fit across
# it at 96 dpi; words and Japanese wrap); past that its two ends with "…"
# between, and always inside the screen.
long_entry() { # LENGTH KIND
    local unit text=
    case $2 in
    letters) printf '%*s' "$1" '' | tr ' ' W && return ;;
    words) unit='WWWWWWWWW ' ;;
    japanese) unit=色コードを変換します ;;
    esac
    while ((${#text} < $1)); do text+=$unit; done
    printf %s "${text:0:$1}"
}
long_entry_in_the_box() {
    local length kind entry text box_x box_y box_width box_height message cut
    for length in 100 120 190 200 5000 1000000; do
        for kind in letters words japanese; do
            # A million characters once: a paste that large takes Wine seconds.
            ((length < 1000000)) || [[ $kind == letters ]] || continue
            entry=$(long_entry "$length" "$kind")
            printf %s "$entry" | xclip -selection clipboard
            xdotool key shift+Tab shift+Tab shift+Tab ctrl+a ctrl+v
            expect_field "$entry"
            xdotool key Tab Tab Tab space
            expect_box
            text=$(wintool box "カラーコード変換" | sed -n '/^buttons=/q;p')
            read -r box_x box_y box_width box_height <<<"$(wintool boxrect "カラーコード変換")"
            ((box_x >= 0 && box_y >= 0 && box_x + box_width <= 1280 && box_y + box_height <= 1024)) ||
                fail "the box for $length $kind is at $box_x,$box_y, ${box_width}x$box_height"
            ((length != 200)) || [[ $kind != letters ]] ||
                import -window root "$artifacts/wine-error-box-200.png"
            message="'\$00$entry' は整数ではありません."
            cut="text='\$00${entry:0:20}"*…*"${entry: -10}' は整数ではありません."
            if ((length >= 5000)) || [[ $length == 200 && $kind == letters ]]; then
                [[ "$text" == $cut ]] || fail "the box for $length $kind: ${text:0:80}…${text: -40}"
            elif [[ $kind == letters ]]; then
                [[ "$text" == "text=$message" ]] || fail "the box for $length $kind: $text"
            else
                # Wrapped lines are as many as the box's font makes them: Wine 8
                # fits 190 Japanese characters whole, Wine 10 cuts them.
                [[ "$text" == "text=$message" || "$text" == $cut ]] ||
                    fail "the box for $length $kind: $text"
            fi
            xdotool key Return
            expect_no_box
        done
    done
}

# Japanese from an input method: each character is two bytes in code page
# 932, so "アイ" and one letter make five and the next letter moves the focus.
japanese_from_an_input_method() {
    local box
    xdotool key shift+Tab shift+Tab shift+Tab ctrl+a BackSpace
    expect_field ""
    wintool chars "アイ"
    expect_field "アイ"
    xdotool type --delay 50 A
    expect_focus "Edit アイA"
    xdotool type --delay 50 B
    expect_focus "Button ↑"
    expect_field "アイAB"
    xdotool key Return
    expect_box
    box=$(wintool box "カラーコード変換" | head -n1)
    [[ "$box" == "text='\$00アイAB' は整数ではありません." ]] || fail "the box: $box"
    xdotool key Return
    expect_no_box
    [[ "$(swatch)" == "#FF0000" ]] || fail "the failed entry changed the swatch to $(swatch)"
}

# Backspace is a character too: with five in the field it deletes one and
# moves the focus to "↑".
backspace_counts() {
    xdotool key shift+Tab shift+Tab shift+Tab BackSpace
    expect_field ""
    xdotool type --delay 50 12345
    expect_focus "Edit 12345"
    xdotool key BackSpace
    expect_focus "Button ↑"
    expect_field 1234
}

# Enter and Escape are characters too: at four characters they leave the focus
# in the field, at five they move it to "↑"; the single-line field keeps its
# text, and nothing is pressed.
enter_and_escape_in_the_field() {
    local key
    xdotool key shift+Tab shift+Tab shift+Tab
    expect_focus "Edit 1234"
    for key in Return Escape; do
        xdotool key "$key"
        expect_focus "Edit 1234"
    done
    xdotool key End
    xdotool type --delay 50 5
    for key in Return Escape; do
        expect_focus "Edit 12345"
        xdotool key "$key"
        expect_focus "Button ↑"
        expect_field 12345
        xdotool key shift+Tab shift+Tab shift+Tab
    done
    [[ "$(swatch)" == "#FF0000" ]] || fail "Enter or Escape in the field changed the swatch to $(swatch)"
    xdotool key End BackSpace
    expect_focus "Button ↑"
    expect_field 1234
}

# "↑" with an empty field paints black.
empty_field_paints_black() {
    xdotool key shift+Tab shift+Tab shift+Tab ctrl+a BackSpace
    expect_field ""
    xdotool key Tab Tab Tab space
    expect_output swatch "#000000" "the swatch from an empty field"
}

# Minimised from its title bar and restored from its task bar entry, the
# window gives the focus back to the control that had it.
minimise_and_restore() {
    xdotool windowminimize "$APP_WINDOW"
    wait_for 'xprop -id "$task_entry" WM_STATE | grep -q "state: Iconic"' "the task bar entry to be minimised"
    wait_for 'xwininfo -id "$APP_WINDOW" | grep -q IsUnMapped' "the window to be hidden"
    restore_from_task_bar "$task_entry"
    expect_focus "Button ↑"
}

# Alt+Q presses "&Q 閉じる"; the program ends with status 0.
quit_with_alt_q() {
    xdotool key alt+q
    expect_exit_zero
}

wine_test "$root" 96
start_windows_program "$program"
window_as_listed
size_and_place
start_state
code_from_the_swatch
six_digits_and_enter
seventh_character
error_box
long_entry_in_the_box
japanese_from_an_input_method
backspace_counts
enter_and_escape_in_the_field
empty_field_paints_black
minimise_and_restore
quit_with_alt_q
echo "wine window: passed; screenshots in $artifacts"
