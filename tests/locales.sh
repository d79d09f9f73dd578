#!/usr/bin/env bash
# The program is the same whatever locale it is started in: its titles, the
# color dialog's, Japanese typed and pasted into the field, and the error box
# that names it, with nothing said on stderr. Usage: locales.sh PROGRAM
source "$(dirname "$0")/x11.sh"
program=$1

start_x11
SANDBOX=$TEST_TMP/sandbox # the program's home for every start
# xdotool types a character missing from the keyboard map on a key bound to it
# only for the moment of the press, which a busy program may read after it is
# unbound again; so "あ" has a key of its own for the whole test.
spare=$(xmodmap -pke | awk 'NF == 3 {code = $2} END {print code}')
[[ -n "$spare" ]] || fail "no free key code for あ"
xmodmap -e "keycode $spare = U3042"

# ja_JP.UTF-8 is generated on few machines: where it is not, it is made for
# this test alone from the definitions of the locales package.
locale_path=
if ! locale -a | grep -qx 'ja_JP.utf8'; then
    locale_path="$SANDBOX/locales"
    mkdir -p "$locale_path"
    localedef -i ja_JP -f UTF-8 "$locale_path/ja_JP.UTF-8" ||
        fail "could not make ja_JP.UTF-8 (is the locales package installed?)"
fi

# What the box's Ctrl+C copies for the entry "あ" typed then "色コード" pasted.
expected=$(
    cat <<'EOF'
---------------------------
カラーコード変換
---------------------------
'$00あ色コード' は整数ではありません.
---------------------------
OK
---------------------------
EOF
)
errors="$SANDBOX/stderr"

# Both title properties, the older one in whatever character set Xlib chose,
# read back as the text itself.
titled() {
    local property
    for property in _NET_WM_NAME WM_NAME; do
        [[ "$(xprop -id "$1" "$property")" == *" = \"$2\"" ]] ||
            fail "$locale: $(xprop -id "$1" "$property"), not \"$2\""
    done
}

for locale in unset C POSIX C.UTF-8 ja_JP.UTF-8; do
    case $locale in
        unset) environment=(env -u LC_ALL -u LANG) ;;
        ja_JP.UTF-8) environment=(env -u LC_ALL LANG="$locale" ${locale_path:+LOCPATH="$locale_path"}) ;;
        *) environment=(env -u LC_ALL LANG="$locale") ;;
    esac
    # The C library must know the locale, or the program would run in C.
    unknown=$("${environment[@]}" locale 2>&1 >/dev/null)
    [[ -z "$unknown" ]] || fail "$locale: $unknown"
    # The program's stderr is kept apart; its pid stays the one started.
    start_program bash -c 'exec 2>"$0" "$@"' "$errors" "${environment[@]}" "$program"
    titled "$APP_WINDOW" Tavrello
    icon_name=$(xprop -id "$APP_WINDOW" _NET_WM_ICON_NAME)
    [[ "$icon_name" == '_NET_WM_ICON_NAME(UTF8_STRING) = "カラーコード変換"' ]] ||
        fail "$locale: icon name $icon_name"

    xdotool type --delay 30 'あ'
    printf '色コード' | xclip -selection clipboard -i
    xdotool key ctrl+End ctrl+v
    xdotool key Tab Tab Tab space # "↑"
    box=$(wait_window "カラーコード変換")
    titled "$box" "カラーコード変換"
    xdotool key ctrl+c
    copied() { xclip -o -selection clipboard 2>/dev/null; }
    wait_for '[[ "$(copied)" == *"整数"* ]]' "$locale: the box's text on the clipboard"
    [[ "$(copied)" == "$expected" ]] || fail "$locale: the box says:
$(copied)"
    xdotool key Return
    wait_for '! xdotool search --onlyvisible --name "^カラーコード変換$" >/dev/null' "$locale: the box to close"

    xdotool key Tab space # "↑" -> "色の選択"
    titled "$(wait_window "色を選択")" "色を選択"
    xdotool key Escape
    wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "$locale: the dialog to close"

    xdotool key alt+q
    expect_exit_zero
    [[ ! -s "$errors" ]] || fail "$locale: the program said on stderr: $(cat "$errors")"
    echo "$locale: passed"
done
echo "locales: passed"
