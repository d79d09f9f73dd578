# shellcheck shell=bash
# Drives the program through every row of keys.tsv and compares what follows
# with one platform's column. Source it after x11.sh or wine/wine.sh; the
# platform's script defines:
#   keys_start          starts the program: sets APP_PID and APP_WINDOW
#   keys_seen           prints the focused control as keys.tsv names it (box or
#                       dialog while one is open), then the field's text
#   keys_box_open, keys_dialog_open   whether the error box, the color dialog is open
#   keys_minimise_restore   minimises the window and brings it back
# then calls run_key_table PLATFORM.

KEY_TABLE=$(dirname "${BASH_SOURCE[0]}")/keys.tsv
FIELD_AT=(100 146) # the middle of the field, in the window's client area
declare -A BUTTON_AT=([btnClose]="237 180" [btnCH_D]="88 108" [btnCH_U]="120 108" [btnSelC]="189 60")

click_at() { xdotool mousemove --window "$APP_WINDOW" "$1" "$2" click 1; }

# A click in the field, and the focus there before any key: Wine takes the
# mouse by another road than the keyboard, and keys sent at once could be
# handled before the click.
click_field() {
    click_at "${FIELD_AT[@]}"
    wait_for '[[ "$(keys_seen | head -n1)" == Edit1 ]]' "line $ROW: the focus to come to the field"
}

# The focus and the field as keys_seen reports them: sets SEEN_FOCUS and
# SEEN_FIELD.
look() {
    local seen
    # The dot keeps the field's last line ends, which $(...) would drop.
    seen=$(keys_seen && echo .) || fail "line $ROW: could not read the window: $seen"
    seen=${seen%.}
    SEEN_FOCUS=${seen%%$'\n'*}
    seen=${seen#*$'\n'}
    SEEN_FIELD=${seen%$'\n'}
}

# A row that does not go as its column says: noted, and the table goes on
# from the next row's state.
mismatch() {
    MISMATCHES+=("line $ROW ($ROW_TEXT): $*")
    echo "MISMATCH: line $ROW: $*" >&2
    return 1
}

expect_look() { # FOCUS FIELD WHAT
    local focus=$1 field=$2
    SEEN_FOCUS= SEEN_FIELD=
    poll 'look; [[ "$SEEN_FOCUS" == "$focus" && "$SEEN_FIELD" == "$field" ]]' 5 ||
        mismatch "$3: focus $SEEN_FOCUS, field '$SEEN_FIELD'; wanted focus $focus, field '$field'"
}

put_clipboard() {
    local clip=$1
    printf %s "$clip" | xclip -selection clipboard -i
    wait_for '[[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$clip" ]]' "the clipboard to hold '$clip'"
}

# Gives the field TEXT, the focus in it and the caret at the end, as a user
# would: a click, the whole text selected and deleted, the text typed. A
# sixth character moves the focus away; a click brings it back. TEXT's last
# character is left untyped when $2 is "last".
set_field() {
    local text=$1
    click_field
    xdotool key End shift+Home Delete
    [[ "${2:-}" == last ]] && text=${text%?}
    [[ -z "$text" ]] || xdotool type --delay 40 "$text"
    if ((${#text} >= 6)); then
        # The focus moves once the character is in: clicked before, the field
        # would lose it again.
        wait_for '[[ "$(keys_seen | head -n1)" == btnCH_U ]]' "line $ROW: the focus to move on"
        click_field
        xdotool key End
    fi
}

# How many times "Tab3" or "Shift+Tab" means.
times_of() { local n=${1##*[!0-9]}; echo "${n:-1}"; }

# Reaches the row's state: FOCUS CAME_BY FIELD.
reach() {
    local focus=$1 came=$2 field=$3 text=${3#[} i x y
    text=${text%]}
    if [[ "$came" == start ]]; then
        [[ -z "$field" ]] || fail "line $ROW: the field is empty at start"
        keys_restart
        REACHED_SWATCH=$(swatch)
        return
    fi
    set_field "$text" "$([[ "$came" == jump ]] && echo last)"
    [[ "$field" == \[* ]] && xdotool key shift+Home
    case "$came" in
    click)
        # Pressed and let go off the button: the focus without the press.
        if [[ "$focus" != Edit1 ]]; then
            read -r x y <<<"${BUTTON_AT[$focus]}"
            xdotool mousemove --window "$APP_WINDOW" "$x" "$y" mousedown 1 \
                mousemove --window "$APP_WINDOW" 300 10 mouseup 1
        fi
        ;;
    Tab*) for ((i = $(times_of "$came"); i > 0; i--)); do xdotool key Tab; done ;;
    Shift+Tab*) for ((i = $(times_of "$came"); i > 0; i--)); do xdotool key shift+Tab; done ;;
    jump) xdotool type "${text: -1}" ;;
    box)
        xdotool key Tab Tab Tab space
        wait_for keys_box_open "the error box"
        xdotool key Return
        ;;
    dialog)
        xdotool key Tab Tab Tab Tab space
        wait_until keys_dialog_open 20 "the color dialog"
        xdotool key Escape
        ;;
    minimise)
        xdotool key Tab Tab Tab
        keys_minimise_restore
        ;;
    *) fail "line $ROW: no way to come by '$came'" ;;
    esac
    # Read before a box or the dialog can stand over it.
    REACHED_SWATCH=$(swatch)
    case "$focus" in
    box)
        xdotool key space
        wait_for keys_box_open "the error box"
        ;;
    dialog)
        xdotool key space
        wait_until keys_dialog_open 20 "the color dialog"
        ;;
    esac
}

keys_restart() {
    if [[ -n "${APP_PID:-}" ]] && running "$APP_PID"; then
        xdotool key alt+q
        expect_exit_zero
    fi
    keys_start
}

# Checks what followed the row's key against CELL.
check() {
    local cell=$1 before_focus=$2 before_field=$3 before_swatch=$4
    local -a words
    read -ra words <<<"$cell"
    local kind=${words[0]} focus=$before_focus field=$before_field swatch=$before_swatch
    local clip='' box=0 dialog=0 word
    for word in "${words[@]:1}"; do
        case "$word" in
        field=*) field=$(printf '%b' "${word#field=}") ;;
        focus=*) focus=${word#focus=} ;;
        swatch=*) swatch=${word#swatch=} ;;
        clip=*) clip=${word#clip=} ;;
        box) box=1 ;;
        dialog) dialog=1 ;;
        *) fail "line $ROW: '$word' in '$cell' says nothing the test knows" ;;
        esac
    done
    case "$kind" in
    closes)
        poll '! running "$APP_PID"' 10 || { mismatch "the program goes on"; return 1; }
        expect_exit_zero
        return
        ;;
    nothing)
        ((${#words[@]} == 1)) || fail "line $ROW: 'nothing' with something seen: '$cell'"
        ;;
    typed | edited | moved | pressed) ;;
    *) fail "line $ROW: what the key does, '$kind', is none of the table's" ;;
    esac
    [[ "$cell" != *swatch=* || "$before_swatch" != "$swatch" ]] ||
        fail "line $ROW: the swatch was $swatch before the key: the row shows nothing"
    ((box)) && focus=box
    ((dialog)) && focus=dialog
    local status=0
    expect_look "$focus" "$field" "after the key" || status=1
    if [[ -n "$clip" ]]; then
        poll '[[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$clip" ]]' 5 ||
            mismatch "the clipboard holds '$(xclip -o -selection clipboard 2>/dev/null)', not '$clip'" || status=1
    fi
    # Whatever the key opened is closed, so that the next row starts in the
    # window.
    if [[ "$SEEN_FOCUS" == box ]]; then
        xdotool key Return
        wait_for '! keys_box_open' "line $ROW: the box to close"
    elif [[ "$SEEN_FOCUS" == dialog ]]; then
        xdotool key Escape
        wait_for '! keys_dialog_open' "line $ROW: the dialog to close"
    fi
    # Once they are closed: the box may stand over the swatch.
    poll '[[ "$(swatch)" == "$swatch" ]]' 5 || mismatch "the swatch is $(swatch), not $swatch" || status=1
    return $status
}

# Splits a row at its tabs into array $2, keeping empty cells (a tab is
# white space to read, which would join them).
split_row() { IFS=$'\x1f' read -ra "$2" <<<"${1//$'\t'/$'\x1f'}"; }

# Every row of the table, with PLATFORM's column (Qt or Win32).
run_key_table() {
    local platform=$1 header column focus came field key cell before_swatch rows=0 k
    local started=$SECONDS
    MISMATCHES=()
    local -a columns cells
    # The first line that is no comment; grep into head could die of the pipe head closes.
    header=$(awk '!/^#/ { print; exit }' "$KEY_TABLE")
    split_row "$header" columns
    for ((column = 0; column < ${#columns[@]}; column++)); do
        [[ "${columns[column]}" == "$platform" ]] && break
    done
    ((column < ${#columns[@]})) || fail "no column '$platform' in $KEY_TABLE"
    ROW=0
    keys_start
    while IFS= read -r ROW_TEXT; do
        ((++ROW))
        [[ "$ROW_TEXT" == \#* || "$ROW_TEXT" == "$header" ]] && continue
        split_row "$ROW_TEXT" cells
        focus=${cells[0]} came=${cells[1]} field=${cells[2]} key=${cells[3]} cell=${cells[column]}
        [[ -n "${APP_PID:-}" ]] && running "$APP_PID" || keys_start
        reach "$focus" "$came" "$field"
        local text=${field#[}
        text=${text%]}
        ((++rows))
        expect_look "$focus" "$text" "before the key" || continue
        before_swatch=$REACHED_SWATCH
        [[ "$key" == *ctrl+v* ]] && put_clipboard AB
        [[ "$key" == *ctrl+[cx]* ]] && put_clipboard none
        for k in $key; do xdotool key "$k"; done
        check "$cell" "$SEEN_FOCUS" "$SEEN_FIELD" "$before_swatch" || true
        echo "line $ROW: $((SECONDS - started)) s"
    done <"$KEY_TABLE"
    if [[ -n "${APP_PID:-}" ]] && running "$APP_PID"; then
        xdotool key alt+q
        expect_exit_zero
    fi
    ((${#MISMATCHES[@]} == 0)) || fail "$platform: ${#MISMATCHES[@]} of $rows rows not as the table says:$(printf '\n  %s' "${MISMATCHES[@]}")"
    echo "key table ($platform): all $rows rows as the table says"
}
