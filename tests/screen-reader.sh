#!/usr/bin/env bash
# The program as a blind user meets it, through Orca: started in Japanese, it
# is walked with the keyboard alone, each key pressed once Orca has spoken and
# gone quiet, and what Orca says, read from its debug log, is checked step by
# step. Orca speaks through speech-dispatcher and espeak-ng into a sound file,
# on an accessibility bus and in a home of its own.
# Usage: screen-reader.sh PROGRAM QTPATHS [gnome]
#   gnome: the program under GNOME's settings, with Qt's GTK theme.
source "$(dirname "$0")/x11.sh"
in_private_session_bus "$@"
program=$1 qtpaths=$2 desktop=${3:-}

for command in orca speech-dispatcher; do
    command -v "$command" >/dev/null || fail "no $command (scripts/deps test installs it)"
done
espeak_module=/usr/lib/speech-dispatcher-modules/sd_espeak-ng
[[ -x $espeak_module ]] || fail "no $espeak_module (scripts/deps test installs speech-dispatcher-espeak-ng)"
qt_version=$("$qtpaths" --qt-version 2>/dev/null) || fail "$qtpaths names no Qt version"
[[ $qt_version =~ ^6\.([0-9]+)\. ]] || fail "Qt $qt_version is not Qt 6"
qt_minor=${BASH_REMATCH[1]}
orca_version=$(orca --version 2>/dev/null) || fail "orca --version failed"
[[ $orca_version =~ ^(Orca\ version\ )?([0-9]+)\. ]] || fail "no version in '$orca_version'"
orca_major=${BASH_REMATCH[2]}
theme=()
case $desktop in
    gnome)
        plugin=$("$qtpaths" --query QT_INSTALL_PLUGINS)/platformthemes/libqgtk3.so
        [[ -f $plugin ]] || fail "no $plugin (scripts/deps test installs qt6-gtk-platformtheme)"
        theme=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11)
        ;;
    '') ;;
    *) fail "unknown desktop '$desktop'" ;;
esac

start_x11
SANDBOX=$(mktemp -d -p "$TEST_TMP" sandbox.XXXXXX)
reader=$SANDBOX/reader
mkdir -p "$reader"/{home,config,data,cache,runtime}
chmod 700 "$reader/runtime"
# Orca and speech-dispatcher end with the test, speech-dispatcher's modules
# with it. Orca asked to end has been seen still running five seconds later:
# each is given that long, then killed, before the harness stops the rest.
stop_reader() {
    local pid
    for pid in ${ORCA_PID:-} ${SPEECHD_PID:-}; do
        kill "$pid" 2>/dev/null || continue
        poll '! running "$pid"' 5 || kill -9 "$pid" 2>/dev/null || true
    done
}
at_exit stop_reader

# The program and Orca both run in Japanese; where ja_JP.UTF-8 is not
# generated it is made for this test alone.
japanese=(env -u LC_ALL LANG=ja_JP.UTF-8)
if ! locale -a | grep -qx 'ja_JP.utf8'; then
    localedef -i ja_JP -f UTF-8 "$SANDBOX/ja_JP.UTF-8" ||
        fail "could not make ja_JP.UTF-8 (is the locales package installed?)"
    japanese+=(LOCPATH="$SANDBOX")
fi

# A role's name as Orca speaks it: the accessibility library's translation,
# asked as Orca asks it (Orca 48 through Atspi, Orca 43 through ATK).
role_name() {
    "${japanese[@]}" /usr/bin/python3 -c '
import locale, sys
import gi
locale.setlocale(locale.LC_ALL, "")
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
role = getattr(Atspi.Role, sys.argv[1])
if hasattr(Atspi, "role_get_localized_name"):
    print(Atspi.role_get_localized_name(role))
else:
    gi.require_version("Atk", "1.0")
    from gi.repository import Atk
    print(Atk.role_get_localized_name(Atk.role_for_name(Atspi.role_get_name(role))))' "$1"
}
frame=$(role_name FRAME) text=$(role_name TEXT) button=$(role_name PUSH_BUTTON)
alert=$(role_name ALERT) dialog=$(role_name DIALOG) notification=$(role_name NOTIFICATION)
[[ $button != "push button" ]] || fail "Orca's role names are not in Japanese"

# speech-dispatcher as installed, its sound written to a file through ALSA's
# file plugin, so that speaking never waits for a sound card.
cp -r /etc/speech-dispatcher "$reader/speechd"
printf '%s\n' 'AudioOutputMethod "alsa"' 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' \
    'DefaultModule espeak-ng' >>"$reader/speechd/speechd.conf"
sound=$reader/speech.raw
printf 'pcm.!default { type file; slave.pcm null; file "%s"; format raw }\n' "$sound" \
    >"$reader/home/.asoundrc"
socket=$reader/speechd.sock
in_reader_home=(env HOME="$reader/home" XDG_CONFIG_HOME="$reader/config" XDG_DATA_HOME="$reader/data"
    XDG_CACHE_HOME="$reader/cache" XDG_RUNTIME_DIR="$reader/runtime"
    SPEECHD_ADDRESS="unix_socket:$socket")
"${in_reader_home[@]}" speech-dispatcher --run-single --timeout 0 --config-dir "$reader/speechd" \
    --communication-method unix_socket --socket-path "$socket" --log-dir "$reader" \
    --pid-file "$reader/speechd.pid" >"$reader/speechd.stderr" 2>&1 &
SPEECHD_PID=$!
STARTED+=("$SPEECHD_PID")
# Its start has taken more than 5 s on a loaded machine.
wait_until '[[ -S "$socket" ]]' 20 "speech-dispatcher's socket"

log=$reader/orca.log
# Orca's user customizations, which it runs at start: its debug log is read
# while it writes it, so each line is written out at once.
mkdir -p "$reader/data/orca"
printf '%s\n' 'from orca import debug' 'if debug.debugFile:' \
    '    debug.debugFile.reconfigure(line_buffering=True)' >"$reader/data/orca/orca-customizations.py"
"${japanese[@]}" "${in_reader_home[@]:1}" orca --debug-file="$log" >"$reader/orca.stderr" 2>&1 &
ORCA_PID=$!
STARTED+=("$ORCA_PID")

# What Orca said after byte OFFSET of its log, one utterance a line (Orca 48
# puts a space between the text and its voice).
said_since() {
    tail -c +"$(($1 + 1))" "$log" 2>/dev/null | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' \{0,1\}[[{].*$/\1/p"
}
# Orca has gone quiet: neither its log nor the sound grows for half a second.
quiet() {
    local before after
    before=$(stat -c %s "$log" "$sound" 2>/dev/null)
    sleep 0.5
    after=$(stat -c %s "$log" "$sound" 2>/dev/null)
    [[ "$before" == "$after" ]]
}
# Whether Orca said, after OFFSET, utterances matching each PATTERN in turn
# (other utterances, such as the keys' echo, may come between). Orca 43 ends
# what it says of a control with a period, Orca 48 not: a last period is
# left out on both sides.
said_in_turn() {
    local offset=$1 utterance
    shift
    while IFS= read -r utterance; do
        (($# > 0)) || break
        # shellcheck disable=SC2053 # the expected text may end in a pattern
        [[ "${utterance%.}" == ${1%.} ]] && shift
    done < <(said_since "$offset")
    (($# == 0))
}
position() { stat -c %s "$log" 2>/dev/null || echo 0; }

# step NAME KEYS EXPECTED...: presses each of KEYS (xdotool's names, space
# separated; "-" for none), each once Orca has gone quiet, and fails unless
# Orca then says EXPECTED, in turn, and goes quiet. What Orca says counts from
# the log's byte $from, if set.
step() {
    local name=$1 keys=$2 offset=${from:-$(position)} key
    shift 2
    if [[ $keys != - ]]; then
        for key in $keys; do
            xdotool key "$key"
            wait_for quiet "Orca to go quiet after $key ($name)"
        done
    fi
    for _ in $(seq 40); do
        if said_in_turn "$offset" "$@"; then
            wait_for quiet "Orca to go quiet ($name)"
            echo "$name: $(said_since "$offset" | paste -sd '|')"
            return 0
        fi
        sleep 0.25
    done
    echo "$name: Orca said:" >&2
    said_since "$offset" | sed 's/^/    /' >&2
    fail "$name: expected, in turn: $(printf '"%s" ' "$@")"
}

# Orca says it is on once it has started, some seconds after.
for _ in $(seq 6); do [[ -n "$(said_since 0)" ]] && break; sleep 5; done
[[ -n "$(said_since 0)" ]] || fail "Orca said nothing within 30 s: $(tail -n 5 "$reader/orca.stderr")"
wait_for quiet "Orca to go quiet after starting"

errors=$SANDBOX/stderr
started=$(position)
start_program "${japanese[@]}" "${theme[@]}" "$program" 2>"$errors"
# Orca 51 leaves out the window's role where the focus it goes on to is
# inside the window.
window="Tavrello $frame."
((orca_major < 51)) || window=Tavrello
from=$started step "start" - "$window" "色コード $text."
step "Tab round" "Tab Tab Tab Tab Tab" \
    "Q 閉じる $button." \
    "↓ $button." "色見本の色を色コードに写します." \
    "↑ $button." "色コードの色を色見本に塗ります." \
    "色の選択 $button." "色の選択ダイアログを開きます." \
    "色コード $text."
step "sixth character typed" "0 0 0 0 F F" "↑ $button." "色コードの色を色見本に塗ります."
if ((qt_minor >= 8)); then
    # Qt 6.8 announces it.
    step "Enter on ↑" Return "色見本 0000FF"
else
    # Before 6.8 it appears as a notification, and the focused button holds
    # it as its description, which Orca reads where the listener asks where
    # the focus is.
    step "Enter on ↑" Return "$notification 色見本 0000FF"
    step "where am I" KP_Enter "↑ $button 色見本 0000FF."
fi
step "review of the swatch" "KP_Subtract KP_Home" "色見本 0000FF*"
step "out of review, to the field" "KP_Subtract shift+Tab shift+Tab shift+Tab" "色コード $text."
step "bad code" "ctrl+a z z Tab Tab Tab Return" \
    "$alert カラーコード変換." "'\$00zz' は整数ではありません." "OK $button."
step "error box closed" Return "↑ $button."
# Orca 51 goes on with the list's role and size in the same breath.
step "色の選択" "Tab Return" "色を選択 $dialog." "基本カラー(B)*"
# Through the dialog: the listener is back on its button when the swatch
# changes.
confirm="alt+h ctrl+a numbersign 1 2 3 4 5 6 Return"
if ((qt_minor >= 8)); then
    step "a color confirmed in the dialog" "$confirm" "色見本 563412"
else
    step "a color confirmed in the dialog" "$confirm" "色の選択 $button." "色見本 563412."
fi

xdotool key alt+q
APP_LOG=$errors expect_exit_zero
# Orca 48 asks for window:destroy events, which Qt 6.8's bridge does not
# know; it says so once as Orca registers, whatever the program does.
# Orca 51 asks the application for its bus's address, which Qt 6.11's
# bridge does not answer; it says so too.
unknown_to_qt='^qt\.accessibility\.atspi: Subscription string not handled: "Window:Destroy:"$'
unanswered_by_qt='^qt\.accessibility\.atspi: AtSpiAdaptor::applicationInterface does not implement "GetApplicationBusAddress" "/org/a11y/atspi/accessible/root"$'
if grep -v -e "$unknown_to_qt" -e "$unanswered_by_qt" "$errors" | grep -q 'qt\.accessibility'; then
    cat "$errors" >&2
    fail "the program warned of its accessibility"
fi
[[ ! -s $errors ]] || { echo "the program's stderr:"; cat "$errors"; }
echo "screen-reader${desktop:+ ($desktop)}: passed"
