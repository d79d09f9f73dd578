# shellcheck shell=bash
# X for the tests: a private Xvfb, openbox on it, where windows are, and what
# the screen shows there, read a region at a time. Source it; it brings the
# harness with it.
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# Starts Xvfb with screen $1 (WIDTHxHEIGHTxDEPTH, 1280x1024x24 unless given)
# on a display it finds free, so that tests running alongside never race for
# one: sets XVFB_PID and XVFB (":N"), and leaves DISPLAY to the caller.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u -p "$TEST_TMP" displayfd.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024x24}" -nolisten tcp 3>"$fifo" 2>/dev/null &
    XVFB_PID=$!
    STARTED+=("$XVFB_PID")
    read -r -t 20 XVFB_NUMBER <"$fifo" || fail "Xvfb did not start"
    rm -f "$fifo"
    XVFB=":$XVFB_NUMBER"
}

# Starts openbox on $DISPLAY and waits until it manages the screen: sets
# WM_PID, its output in WM_LOG. One that ends at start is started again.
start_openbox() {
    WM_LOG=$TEST_TMP/openbox.log WM_PID=
    openbox_up() {
        if [[ -z "$WM_PID" ]] || ! kill -0 "$WM_PID" 2>/dev/null; then
            openbox --sm-disable >>"$WM_LOG" 2>&1 &
            WM_PID=$!
            STARTED+=("$WM_PID")
        fi
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    }
    poll openbox_up 20 || { cat "$WM_LOG" >&2; fail "openbox did not start"; }
}

# Waits up to 20 seconds for a window `xdotool search` finds with the arguments
# given; prints the first. Each try is a search of its own: xdotool ends at an
# X error, as when a window it is looking at goes away meanwhile.
search_window() {
    local id= search=("$@")
    poll 'id=$(xdotool search "${search[@]}" 2>/dev/null | head -n1); [[ -n "$id" ]]' 20 || return 1
    echo "$id"
}

# Waits up to 20 seconds for a visible window titled exactly $1; prints its id.
wait_window() {
    search_window --onlyvisible --name "^$1\$" || fail "no window '$1' within 20 s"
}

active_window_is() { [[ "$(xdotool getactivewindow 2>/dev/null)" == "$1" ]]; }

# An X window's client area: "WIDTH HEIGHT X Y".
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print w, h, x, y}'
}

# The window's client origin: "X Y".
window_origin() { client_geometry "$1" | cut -d' ' -f3-; }

# The frame the window manager publishes: "LEFT RIGHT TOP BOTTOM", or nothing.
published_frame() {
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q CARDINAL || return 0
    xprop -id "$1" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}'
}

# A window's size and position with its published frame: "WIDTH HEIGHT X Y".
outer_geometry() {
    local left right top bottom width height x y
    read -r left right top bottom <<<"$(published_frame "$1")"
    read -r width height x y <<<"$(client_geometry "$1")"
    echo "$((width + left + right)) $((height + top + bottom)) $((x - left)) $((y - top))"
}

# Every window the X server creates from here on, as xev reports them, in
# CREATIONS.
watch_creations() {
    CREATIONS=$TEST_TMP/creations.log
    xev -root -event substructure -event property >"$CREATIONS" 2>&1 &
    STARTED+=($!)
    wait_until 'xprop -root -f TAVRELLO_PROBE 8s -set TAVRELLO_PROBE 1; grep -q "^PropertyNotify" "$CREATIONS"' 20 "xev to watch"
}

# Where X window $1 (decimal id) was created: "X Y" of its client area.
created_at() {
    grep -A1 '^CreateNotify' "$CREATIONS" | grep "window $(printf '0x%x' "$1"), " | tail -n1 |
        sed -E 's/.*\((-?[0-9]+),(-?[0-9]+)\).*/\1 \2/'
}

# The screen's region W x H at (X, Y), taken alone from the screen (a whole
# screenshot, written and read back per poll, took most of a test's time),
# written as ImageMagick writes $5: txt:- for its pixels one a line, or a file.
screen_region() { import -window root -crop "$1x$2+$3+$4" +repage -depth 8 "$5"; }

# The color at a screen pixel, as "#RRGGBB".
screen_pixel() { screen_region 1 1 "$1" "$2" txt:- | tail -n1 | grep -o '#[0-9A-F]\{6\}'; }

# The color at client pixel (X, Y) of window W, as "#RRGGBB".
pixel_at() {
    local ox oy
    read -r ox oy <<<"$(window_origin "$1")"
    screen_pixel $((ox + $2)) $((oy + $3))
}

# Fails unless the client pixels of window $1 are as listed, "X Y #RRGGBB"
# each.
expect_pixels() {
    local window=$1 at x y color seen
    shift
    for at in "$@"; do
        read -r x y color <<<"$at"
        seen=$(pixel_at "$window" "$x" "$y")
        [[ "$seen" == "$color" ]] || fail "pixel ($x, $y) is $seen, not $color"
    done
}
