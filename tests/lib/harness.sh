# shellcheck shell=bash
# The harness every shell test stands on. Source it (the layers x11.sh,
# desktops/desktops.sh and wine/wine.sh do): a failing step ends the test with
# a message on stderr; every process the test starts goes on one list, and
# when the test ends, however it ends, all of them are stopped, its files
# removed, and the end fails if anything outlives that.

set -eEuo pipefail
# A step that ends the test under set -e says which, and with what status.
# Only the test's own shell reports, or a case's (run_case), under its name:
# inside $(...) errexit is off, and the command that uses the output reports
# its failure.
REPORT_SHELL_DEPTH=0 REPORT_PREFIX=
trap 'failed=$? failed_in=${BASH_SOURCE[0]:-$0}; ((BASH_SUBSHELL != REPORT_SHELL_DEPTH)) || echo "FAIL: $REPORT_PREFIX${failed_in##*/}:$LINENO: \"$BASH_COMMAND\" exited with status $failed" >&2' ERR

# xprop and xdotool read and write titles and typed text in the character set
# of their locale, whatever the caller's: C.UTF-8 is built into every Debian C
# library. The program starts in it too, unless a test gives it another.
export LC_ALL=C.UTF-8
unset LANGUAGE
# Nor may the caller's session or Qt settings take the program elsewhere.
unset WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP XDG_SESSION_TYPE \
    DESKTOP_SESSION KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME

fail() { echo "FAIL: $*" >&2; exit 1; }

# The test's own folder, removed at its end: logs, sandboxes, sockets.
TEST_TMP=$(mktemp -d)
STARTED=()        # every process started, in order: add each pid ($!)
AT_EXIT=()        # commands run at the end before the processes are stopped
REMOVE_AT_EXIT=() # paths removed at the end once the processes are gone
HARNESS_SHELL=$BASHPID
CLEAN_UP_SHELL=$BASHPID # the shell whose lists these are

# Runs command $1 (a shell command) at the end, before the processes are
# stopped: what must still talk to them, or stops them its own way.
at_exit() { AT_EXIT+=("$1"); }
remove_at_exit() { REMOVE_AT_EXIT+=("$@"); }

# Whether process $1 runs. One that has ended but is not yet collected counts
# as ended: a daemon's parent is init, which may take a second or two.
running() {
    local stat
    { read -r stat </proc/"$1"/stat; } 2>/dev/null || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# Stops the processes $@, latest first, and gives each 20 s (or
# TAVRELLO_TEST_STOP_SECONDS) to end: a loaded machine has seen mutter take
# more than 5. What is still there is killed and named in OUTLIVED.
OUTLIVED=()
stop_pids() {
    local pids=("$@") pid i n
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do
        for ((n = 1; n <= ${TAVRELLO_TEST_STOP_SECONDS:-20} * 20; n++)); do
            running "$pid" || break
            # Asked again: the shell's child of a command just started may
            # take the first request for its own and then run the command.
            ((n % 10)) || kill "$pid" 2>/dev/null || true
            sleep 0.05
        done
        running "$pid" && kill_outliver "$pid"
    done
    return 0
}

# Kills process $1 outright, names it in OUTLIVED, and waits for it to go.
kill_outliver() {
    local pid=$1 args
    # Gone since it was found: it did not outlive anything.
    args=$(ps -o pid=,args= -p "$pid") || return 0
    OUTLIVED+=("$args")
    kill -9 "$pid" 2>/dev/null || true
    poll '! running "$pid"' 5 || true
}

stop_all() {
    local status=$? i pid
    # A child that bash has forked for a command but not yet started it with
    # runs the trap too if it is stopped in between; the lists are not its.
    ((BASHPID == CLEAN_UP_SHELL)) || return 0
    for ((i = ${#AT_EXIT[@]} - 1; i >= 0; i--)); do eval "${AT_EXIT[i]}" || true; done
    stop_pids "${STARTED[@]}"
    if ((BASHPID == HARNESS_SHELL)); then
        # What others started for the test, as compositors start their X
        # servers, names the test's folder. Its starter has just been
        # stopped, so it is given a few seconds to follow, as mutter's
        # XWayland takes under load, before it counts as outliving the test.
        for pid in $(pgrep -f "$TEST_TMP"); do
            poll '! running "$pid"' 5 || kill_outliver "$pid"
        done
        REMOVE_AT_EXIT+=("$TEST_TMP")
    fi
    rm -rf "${REMOVE_AT_EXIT[@]}" 2>/dev/null || { sleep 1; rm -rf "${REMOVE_AT_EXIT[@]}"; }
    if ((${#OUTLIVED[@]})); then
        echo "FAIL: outlived the test: ${OUTLIVED[*]}" >&2
        exit 1
    fi
    exit $status
}
trap stop_all EXIT

# In a subshell: what it starts from here on is stopped when it ends, and
# what the test started before it is left running.
clean_up_subshell() {
    STARTED=() AT_EXIT=() REMOVE_AT_EXIT=() OUTLIVED=() CLEAN_UP_SHELL=$BASHPID
    trap stop_all EXIT
}

# Runs "${@:2}" as case $1 of a test that tries every case: in a subshell of
# its own (clean_up_subshell), which a failing step ends with a report under
# the case's name, so that the cases after it still run. A case that failed is
# added to FAILED_CASES.
FAILED_CASES=()
run_case() {
    local name=$1 status
    shift
    # Called in a condition, or with "|| status=$?", the case would run with
    # set -e ignored; so it is off here, on in the case, and this shell does
    # not report the case's end as its own failure.
    local REPORT_SHELL_DEPTH=-1
    set +e
    (
        set -e
        REPORT_SHELL_DEPTH=$BASH_SUBSHELL REPORT_PREFIX="$name: "
        clean_up_subshell
        "$@"
    )
    status=$?
    set -e
    ((status == 0)) || FAILED_CASES+=("$name")
}

# Polls a shell condition every tenth of a second for up to $2 seconds of
# waiting (the time the condition takes comes on top: a loaded machine slows
# both); returns 1 if it never held. The condition sees the caller's locals.
poll() {
    local poll_tries=$(($2 * 10))
    until eval "$1"; do
        ((poll_tries-- > 0)) || return 1
        sleep 0.1
    done
}

# Waits up to $2 seconds (default 20) for a shell condition; $3 names it.
wait_until() {
    poll "$1" "${2:-20}" || fail "timed out after ${2:-20} s waiting for ${3:-$1}"
}

# Waits up to five seconds for a shell condition, named $2.
wait_for() { wait_until "$1" 5 "$2"; }

# An empty home with its XDG folders under $1; SANDBOX_ENV holds the variables
# that put a program in it (env "${SANDBOX_ENV[@]}" ..., or export them).
make_sandbox() {
    mkdir -p "$1"/{home,config,data,cache,state,runtime}
    chmod 700 "$1/runtime"
    SANDBOX_ENV=(HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_DATA_HOME="$1/data"
        XDG_CACHE_HOME="$1/cache" XDG_STATE_HOME="$1/state" XDG_RUNTIME_DIR="$1/runtime")
}

# Runs the calling script again inside a session bus of its own, unless it
# already runs in one; the bus's helpers keep their sockets in a folder of ours.
in_private_session_bus() {
    [[ -z "${TAVRELLO_TEST_SESSION_BUS:-}" ]] || return 0
    local status=0
    mkdir "$TEST_TMP/buses"
    TAVRELLO_TEST_SESSION_BUS=1 XDG_RUNTIME_DIR="$TEST_TMP/buses" \
        dbus-run-session -- bash "$0" "$@" || status=$?
    exit $status
}

# Starts a session bus: sets BUS_ADDRESS and BUS_PID.
launch_session_bus() {
    BUS_ADDRESS='' BUS_PID=''
    { read -r BUS_ADDRESS && read -r BUS_PID; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1) || true
    [[ -n "$BUS_ADDRESS" && -n "$BUS_PID" ]] || fail "no session bus"
    STARTED+=("$BUS_PID")
}

# Waits for the program ($APP_PID) to end and fails unless it ended with
# status 0, showing the end of its log ($APP_LOG) if it keeps one.
expect_exit_zero() {
    local status=0
    wait_until '! running "$APP_PID"' 20 "the program to end"
    wait "$APP_PID" || status=$?
    APP_PID=
    if ((status != 0)); then
        [[ -s "${APP_LOG:-}" ]] && tail -n 60 "$APP_LOG" >&2
        fail "exit status $status"
    fi
}
