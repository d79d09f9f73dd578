# shellcheck shell=bash
# Two monitors for the tests: a headless mutter with two virtual monitors laid
# out as a layout asks, its XWayland the program's X display. Source it after
# a layer that brings the harness (tests/desktops/desktops.sh, tests/wine/wine.sh).
#
# A layout is "A_SIZE A_AT B_SIZE B_AT": each monitor's WIDTHxHEIGHT and the
# X,Y of its corner in the desktop; A is the primary. Mutter keeps the desktop's
# corner at 0,0, so a monitor left of or above the primary puts the primary
# elsewhere (and, on Windows, at negative coordinates).

source "$(dirname "${BASH_SOURCE[0]}")/../lib/mutter.sh"
MONITOR_LAYOUTS=(
    "right 1280x1024 0,0 1280x1024 1280,0"
    "left 1280x1024 1280,0 1280x1024 0,0"
    "above 1280x1024 0,1024 1280x1024 0,0"
    "sizes 1024x768 1600,432 1600x1200 0,0"
)

# Starts mutter with the monitors of layout $@ (the four fields above), on a
# session bus of its own: sets DISPLAY, XAUTHORITY and DBUS_SESSION_BUS_ADDRESS,
# and PRIMARY and SECOND to the monitors as X sees them ("WIDTH HEIGHT X Y").
start_monitors() {
    local a_size=$1 a_at=$2 b_size=$3 b_at=$4
    launch_session_bus
    export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
    start_mutter XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland --headless \
        --virtual-monitor "$a_size" --virtual-monitor "$b_size"
    # The program is given X alone: where it puts its windows, which only X
    # lets it do, is what is tested.
    unset WAYLAND_DISPLAY
    lay_out_monitors "$a_at" "$b_at"
    local wanted_primary="${a_size/x/ } ${a_at/,/ }" wanted_second="${b_size/x/ } ${b_at/,/ }"
    poll 'read_monitors && [[ "$PRIMARY" == "$wanted_primary" && "$SECOND" == "$wanted_second" ]]' 10 ||
        fail "X shows the monitors as '$(xrandr --listmonitors 2>&1 | tr '\n' ' ')', not A $wanted_primary (primary), B $wanted_second"
}

# Puts mutter's first monitor, the primary, at $1 and its second at $2 ("X,Y"),
# through its display configuration on the session bus, for this session only.
lay_out_monitors() {
    local state serial monitors=() modes=()
    state=$(gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
        --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.GetCurrentState) ||
        fail "mutter's display configuration does not answer"
    serial=$(grep -o '^(uint32 [0-9]*' <<<"$state" | grep -o '[0-9]*$')
    # Each monitor as (connector, vendor, product, serial) and its modes, the first its only one.
    while read -r connector mode; do
        monitors+=("$connector") modes+=("$mode")
    done < <(grep -oE "\(\('[^']+', '[^']*', '[^']*', '[^']*'\), \[\('[^']+'" <<<"$state" |
        sed -E "s/^\(\('([^']+)'.*\[\('([^']+)'$/\1 \2/")
    ((${#monitors[@]} == 2)) && [[ -n $serial ]] || fail "mutter has not two monitors: $state"
    gdbus call --session --dest org.gnome.Mutter.DisplayConfig --object-path /org/gnome/Mutter/DisplayConfig \
        --method org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig "$serial" 1 \
        "[(${1%,*}, ${1#*,}, 1.0, 0, true, [('${monitors[0]}', '${modes[0]}', @a{sv} {})]),
          (${2%,*}, ${2#*,}, 1.0, 0, false, [('${monitors[1]}', '${modes[1]}', @a{sv} {})])]" \
        '@a{sv} {}' >/dev/null || fail "mutter refused the layout $1 $2"
}

# The monitors X lists: PRIMARY and SECOND as "WIDTH HEIGHT X Y".
read_monitors() {
    local list
    list=$(xrandr --listmonitors 2>/dev/null) || return 1
    PRIMARY=$(monitor_fields '\*' <<<"$list")
    SECOND=$(monitor_fields '[^*]' <<<"$list")
}
monitor_fields() {
    sed -nE "s|^ *[0-9]+: \+$1[^ ]* ([0-9]+)/[0-9]+x([0-9]+)/[0-9]+\+([0-9]+)\+([0-9]+) .*|\1 \2 \3 \4|p"
}

# Where a window of outer size $1 x $2 goes on monitor "$3" (WIDTH HEIGHT X Y),
# shifted by -$4,-$5: "X,Y" centred ($6 = 2) or a third of the height above ($6 = 3).
placed_on() {
    local width height x y
    read -r width height x y <<<"$3"
    local free_x=$((width - $1)) free_y=$((height - $2))
    ((free_x > 0)) || free_x=0
    ((free_y > 0)) || free_y=0
    echo "$((x + free_x / 2 - $4)),$((y + free_y / $6 - $5))"
}

# A point well inside monitor "$1" (WIDTH HEIGHT X Y), shifted by -$2,-$3: "X Y",
# where a window is moved to.
inside() {
    local width height x y
    read -r width height x y <<<"$1"
    echo "$((x + 100 - $2)) $((y + 80 - $3))"
}

# Whether "X,Y" ($1) lies on monitor "$2" (WIDTH HEIGHT X Y), shifted by -$3,-$4.
on_monitor() {
    local width height x y
    read -r width height x y <<<"$2"
    ((x -= $3, y -= $4))
    (("${1%,*}" >= x && "${1%,*}" < x + width && "${1#*,}" >= y && "${1#*,}" < y + height))
}

# In each layout, on a mutter of its own stopped at the end of its subshell:
# the program opens centred on the primary; "色の選択" opens the dialog there,
# on the second monitor once the window is moved there, and on the primary
# again once it is moved back; Alt+Q ends the program with status 0. Each
# layout's dialog_on and move_to type only into a window that has the focus,
# and leave the focus back in the main window: a key typed before is lost.
walk_layouts() {
    local layout
    for layout in "${MONITOR_LAYOUTS[@]}"; do
        (
            clean_up_subshell
            walk_layout $layout
        )
    done
}
walk_layout() {
    local name=$1
    shift
    start_monitors "$@"
    echo "$name: primary $PRIMARY, second $SECOND (width height x y, as X has them)"
    start_centred
    # From the field to "色の選択"; once the dialog is closed the focus is back there.
    xdotool key Tab Tab Tab Tab
    dialog_on "$PRIMARY"
    move_to "$SECOND"
    dialog_on "$SECOND"
    move_to "$PRIMARY"
    dialog_on "$PRIMARY"
    xdotool key alt+q
    expect_exit_zero
}
