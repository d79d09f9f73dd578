# shellcheck shell=bash
# Mutter as a test's Wayland compositor, nested or headless, with its
# XWayland. Source it after the harness.

# Starts mutter ([NAME=VALUE...] OPTION...: its environment and options), with
# a helper as its session command that it starts once ready: the helper tells
# the displays mutter offers and keeps it running. Sets WAYLAND_DISPLAY, and
# DISPLAY and XAUTHORITY unless --no-x11 is among the options. When the test
# ends, mutter is ended through the helper.
start_mutter() {
    # X servers keep their sockets in /tmp/.X11-unix, which a system makes at
    # boot; missing (a bare container), mutter 48 makes it with the umask's
    # mode and then refuses it as not writable for all.
    if [[ "$(stat -c %a /tmp/.X11-unix 2>/dev/null)" != 1777 ]]; then
        mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix ||
            fail "/tmp/.X11-unix is not writable for all, and cannot be made so: $(ls -ld /tmp/.X11-unix)"
    fi
    local environment=()
    while [[ ${1:-} =~ ^[A-Z_][A-Z0-9_]*= ]]; do
        environment+=("$1")
        shift
    done
    local helper='printf "%s %s %s\n" "${DISPLAY:--}" "${XAUTHORITY:--}" $$ >"$0.tmp"; mv "$0.tmp" "$0"; exec sleep 100000'
    local ready log mutter attempt wayland
    # Mutter 43 has crashed now and then as it starts, on a busy machine,
    # before its session command: such a start is tried once more.
    for attempt in 1 2; do
        ready=$(mktemp -u -p "$TEST_TMP" mutter.XXXXXX)
        log=$ready.log wayland=wayland-$BASHPID-$attempt
        env "${environment[@]}" mutter "$@" --wayland --wayland-display="$wayland" \
            -- sh -c "$helper" "$ready" >"$log" 2>&1 &
        mutter=$!
        STARTED+=("$mutter")
        poll '[[ -s "$ready" ]] || ! running "$mutter"' 30 ||
            { cat "$log" >&2; fail "timed out after 30 s waiting for mutter"; }
        [[ -s "$ready" ]] && break
        echo "mutter ended as it started:" >&2
        cat "$log" >&2
    done
    [[ -s "$ready" ]] || fail "mutter ended twice as it started"
    local display xauthority session
    read -r display xauthority session <"$ready"
    STARTED+=("$session")
    at_exit "stop_mutter $mutter $session"
    export WAYLAND_DISPLAY=$wayland
    [[ " $* " == *" --no-x11 "* ]] && return
    [[ $display != - ]] || { cat "$log" >&2; fail "mutter offers no X display"; }
    export DISPLAY=$display XAUTHORITY=$xauthority
}

# Ends mutter $1 by ending its session command $2: it then quits by itself,
# with its XWayland and its casts. Stopped by a signal along with everything
# else, it has not always ended: nested, caught putting a frame to the Xvfb
# that had just gone, it spins deaf to TERM; headless mutter 50 has outlived
# the stop time. One that does not end within the stop time outlives the test.
stop_mutter() {
    local mutter=$1
    kill "$2" 2>/dev/null || true
    poll '! running "$mutter"' "${TAVRELLO_TEST_STOP_SECONDS:-20}" || kill_outliver "$mutter"
}
