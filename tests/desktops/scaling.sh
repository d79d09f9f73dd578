#!/usr/bin/env bash
# The program where the desktop scales the screen: which window system it
# chooses, the density its window is drawn at, and its text as crisp as a
# plain Qt window's drawn natively at that scale.
# Usage: scaling.sh DESKTOP SCALE PROGRAM PLAIN_WINDOW ARTIFACT_DIR
#   DESKTOP: mutter (GNOME's fractional scaling: a logical layout, whose scale
#            mutter applies to X windows by stretching them; mutter 50 has
#            XWayland draw at the scale rounded up and shrinks them),
#            mutter-integer (GNOME's integer scaling, the default upstream
#            and in Debian 12: X at the screen's pixels, told its density as
#            GNOME's settings daemon tells it), sway
# Where the X path would be stretched, the program must run natively on
# Wayland; elsewhere on X, placed by the rule.
source "$(dirname "$0")/desktops.sh"
desktop=$1 scale=$2 program=$3 plain=$4 artifacts=$5
mkdir -p "$artifacts"
# mutter-remote.py and mutter-scale.py need the system's Python, which has gi.
export PATH=/usr/bin:$PATH
SCREEN_W=1920 SCREEN_H=1200
# 1.75 of 1920 x 1200 is no whole logical size: mutter 50 offers no such
# scale there, older mutter a near one. Of 1680 x 1050 it is 960 x 600.
[[ $scale == 1.75 ]] && SCREEN_W=1792 SCREEN_H=1120
shot_name=$artifacts/scaling-$desktop-$scale

start_scaled_mutter() {
    KIND=mutter-xwayland MUTTER_HEADLESS=1
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland GSETTINGS_BACKEND=keyfile
    start_bus
    # Said either way: Debian 13 turns fractional scaling on for GNOME by
    # default (and with it XWayland's own scaling, which this test is not
    # about), Debian 12 and mutter upstream leave it off.
    local features="['scale-monitor-framebuffer']"
    [[ $desktop == mutter-integer ]] && features="[]"
    gsettings set org.gnome.mutter experimental-features "$features"
    start_pipewire
    start_desktop_mutter --headless --virtual-monitor "${SCREEN_W}x$SCREEN_H"
    local applied layout
    read -r applied layout <<<"$(python3 "$(dirname "$0")/mutter-scale.py" "$scale")" ||
        fail "mutter's display configuration refused scale $scale"
    # Mutter 50 lays out logically by default, at integer scales too; there
    # XWayland scales itself, so that an integer scale still leaves X at the
    # monitor's pixels (checked below).
    [[ $desktop == mutter && $layout != logical ]] && fail "mutter's layout is $layout, not logical"
    # Where mutter has the setting (mutter 50), XWayland draws its screen at a
    # whole scale, by default the monitor's rounded up, and mutter shrinks X
    # windows by it; elsewhere mutter stretches them from the logical size.
    local set
    X_SCALE=1
    if [[ $layout == logical ]] && set=$(gsettings get org.gnome.mutter.wayland xwayland-scaling-factor 2>/dev/null); then
        X_SCALE=$(awk -v set="$set" -v s="$applied" 'BEGIN {
            n = int(set + 0.5); if (n < 1) { n = int(s); if (n < s) n++ } print n }')
    fi
    X_EXPECTED=${SCREEN_W}x$SCREEN_H
    [[ $layout == logical ]] && X_EXPECTED=$(awk -v s="$applied" -v n="$X_SCALE" -v w=$SCREEN_W -v h=$SCREEN_H \
        'BEGIN {printf "%dx%d", n * int(w / s + 0.5), n * int(h / s + 0.5)}')
    echo "mutter $(mutter --version | head -n1 | awk '{print $2}'): scale $applied, $layout layout"
    # The screen is cast as it stands once scaled: a reconfigured monitor ends its cast.
    start_mutter_remote
}

# Stopped by a signal, sway can leave its XWayland to init, which may be
# slow to collect it; ended first, XWayland is collected by sway.
stop_xwayland_of() {
    local xwayland
    xwayland=$(pgrep -P "$1" -x Xwayland) || return 0
    kill "$xwayland"
    poll '[[ ! -e /proc/$xwayland ]]' "${TAVRELLO_TEST_STOP_SECONDS:-20}" || kill_outliver "$xwayland"
}

start_sway() {
    KIND=sway X_SCALE=1
    start_bus
    # Sway refuses to run as root: there, it runs as nobody, in a folder of
    # its own that the program and grim reach as root.
    local dir=$SESSION/sway as=() allow=
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    if (($(id -u) == 0)); then
        chmod 711 "$SESSION"
        chown -R nobody: "$dir"
        as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        allow='until xhost +si:localuser:root >/dev/null 2>&1; do sleep 0.1; done; '
    fi
    cat >"$dir/sway.conf" <<CONF
output * mode --custom ${SCREEN_W}x$SCREEN_H scale $scale
xwayland force
# Windows keep their size, as on a floating desktop.
for_window [title=".*"] floating enable
exec sh -c '$allow echo "\$WAYLAND_DISPLAY \$DISPLAY" >"$dir/ready.tmp"; mv "$dir/ready.tmp" "$dir/ready"'
CONF
    HOME=$dir XDG_RUNTIME_DIR=$dir/runtime WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman "${as[@]}" sway --config "$dir/sway.conf" >"$SESSION/sway.log" 2>&1 &
    local sway_pid=$!
    STARTED+=("$sway_pid")
    at_exit "stop_xwayland_of $sway_pid"
    poll '[[ -s "$dir/ready" ]]' 30 ||
        { cat "$SESSION/sway.log" >&2; fail "timed out after 30s waiting for sway"; }
    local wayland display
    read -r wayland display <"$dir/ready"
    [[ -n $display ]] || fail "sway offers no X display"
    export WAYLAND_DISPLAY=$dir/runtime/$wayland DISPLAY=$display
    X_EXPECTED=$(awk -v s="$scale" -v w=$SCREEN_W -v h=$SCREEN_H \
        'BEGIN {printf "%dx%d", int(w / s + 0.5), int(h / s + 0.5)}')
    echo "sway $(sway --version | awk '{print $3}'): output scale $scale"
}

case $desktop in
mutter | mutter-integer) start_scaled_mutter ;;
sway) start_sway ;;
*) fail "unknown desktop $desktop" ;;
esac
# The X screen that XWayland settles at once the scale is applied.
x_screen() { xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}'; }
wait_until '[[ "$(x_screen)" == "$X_EXPECTED" ]]' 20 "XWayland's screen at $X_EXPECTED (now $(x_screen))"
# Integer scaling leaves X at the monitor's pixels, whether by a physical
# layout or by XWayland's own scaling.
[[ $desktop == mutter-integer && "$(x_screen)" != "${SCREEN_W}x$SCREEN_H" ]] &&
    fail "XWayland's screen is $(x_screen) under integer scaling, not the monitor's ${SCREEN_W}x$SCREEN_H"
# GNOME's settings daemon tells X programs the density of an integer scale.
[[ $desktop == mutter-integer ]] &&
    echo "Xft.dpi: $(awk -v s="$scale" 'BEGIN {print int(96 * s)}')" | xrdb -merge
echo "XWayland's screen: $(x_screen), scaled by XWayland by $X_SCALE"

picture() {
    case $KIND in
    sway) rm -f "$1" && grim "$1" || fail "grim failed" ;;
    *) screenshot "$1" ;;
    esac
}

# The window's face in picture $1, "W H X Y": the area of its face color (the
# commonest light one, which the platform theme chooses).
window_box() {
    local face window
    face=$(convert "$1" -depth 8 -format %c histogram:info:- | awk '
        match($0, /#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/) {
            hex = substr($0, RSTART, 7); light = 0
            for (i = 2; i <= 6; i += 2) light += index("0123456789ABCDEF", toupper(substr(hex, i, 1))) - 1
            if (light >= 39 && $1 + 0 > most) { most = $1 + 0; face = hex } }
        END { if (face == "") exit 1; print face }') || return 1
    window=$(convert "$1" -fill black +opaque "$face" -bordercolor black -border 1 -trim \
        -format '%w %h %X %Y' info: 2>/dev/null | tail -n1)
    local ww wh wx wy
    read -r ww wh wx wy <<<"$window"
    [[ $wy =~ ^\+[0-9]+$ ]] && ((ww > 50 && wh > 40)) || return 1
    echo "$ww $wh $((wx - 1)) $((wy - 1))"
}

# The region of picture $1 that holds the navy hint lines: "WxH+X+Y". Looked
# for in the lower part of the window (found by its face color: the commonest
# light one, which the platform theme chooses), where they are the only navy:
# not on the desktop's background, nor in the title bar's icon. Navy, and its
# blend with the face, has red as green and more blue.
hint_region() {
    local window ww wh wx wy box
    window=$(window_box "$1") || return 1
    read -r ww wh wx wy <<<"$window"
    ((ww > 200 && wh > 150)) || return 1
    wy=$((wy + wh * 11 / 20)) wh=$((wh * 9 / 20))
    box=$(convert "$1" -crop "${ww}x$wh+$wx+$wy" +repage -fx '(abs(r-g) < 0.06 && b-g > 0.25) ? 0 : 1' \
        -bordercolor white -border 1 -trim -format '%w %h %X %Y' info: 2>/dev/null | tail -n1)
    local w h x y
    read -r w h x y <<<"$box"
    [[ $y =~ ^\+[0-9]+$ ]] && ((w > 100 && h > 20)) || return 1 # both lines, not a stray pixel
    echo "$((w + 4))x$((h + 4))+$((wx + x - 3))+$((wy + y - 3))"
}

# How crisp the text in region $2 of picture $1 is: of the pixels that differ
# from the background by more than a quarter of the way to the ink, the share
# that come more than three quarters of the way. A stretched picture spreads
# each stroke over more, paler pixels. Writes the region into $3.
crispness() {
    convert "$1" -crop "$2" +repage "$3"
    convert "$3" -colorspace Gray -depth 16 txt:- | awk -F'[(),]' 'NR > 1 {
            v[NR] = $3 + 0; if (NR == 2 || v[NR] < lo) lo = v[NR]; if (NR == 2 || v[NR] > hi) hi = v[NR] }
        END {
            if (hi - lo < 10000) { print "no text"; exit 1 }
            for (i in v) { t = (hi - v[i]) / (hi - lo); if (t > 0.25) touched++; if (t > 0.75) solid++ }
            printf "%.3f\n", solid / touched }'
}

# Shows program $@ until its hint lines are in a picture; sets REGION, CRISP.
shoot() {
    local name=$1 shot=$SESSION/shots/$1.png
    shift
    start_program "$@"
    wait_until 'picture "$shot" && REGION=$(hint_region "$shot")' 20 "the hint lines in a picture ($name)"
    # One more picture, once the window has surely settled at its scale. A
    # loaded machine's screen cast has once given a frame without the hint
    # lines here, so that picture too is taken until it has them.
    sleep 1
    wait_until 'picture "$shot" && REGION=$(hint_region "$shot")' 10 "the hint lines in a settled picture ($name)"
    CRISP=$(crispness "$shot" "$REGION" "$shot_name-$name.png") || fail "$name: $CRISP"
}

stop_program() {
    kill "$APP_PID"
    wait_until '! running "$APP_PID"' 20 "the program to end"
    wait "$APP_PID" 2>/dev/null || true
    APP_PID=
}

# The density the main surface was last drawn at, from the Wayland traffic:
# "DENSITY: buffer WxH, ...". A surface with a viewport is drawn at its buffer
# over the viewport's size, else at its buffer scale.
wayland_density() {
    awk '
        function id(s) { match(s, /[a-z_0-9]+@[0-9]+/); return substr(s, RSTART, RLENGTH) }
        /get_xdg_surface\(new id xdg_surface@/ && !main {
            match($0, /wl_surface@[0-9]+\)/); main = substr($0, RSTART, RLENGTH - 1) }
        /-> wl_shm_pool@[0-9]+\.create_buffer\(new id wl_buffer@/ {
            sub(/.*new id /, ""); gsub(/[(),]/, " "); split($0, f, " "); bw[f[1]] = f[3]; bh[f[1]] = f[4] }
        /-> wp_viewporter@[0-9]+\.get_viewport\(new id wp_viewport@/ {
            sub(/.*new id /, ""); gsub(/[(),]/, " "); split($0, f, " "); view[f[2]] = f[1] }
        /-> wp_viewport@[0-9]+\.set_destination\(/ {
            v = $0; sub(/.*-> /, "", v); sub(/\..*/, "", v); sub(/.*set_destination\(/, ""); sub(/\).*/, "")
            split($0, f, ", "); dw[v] = f[1]; dh[v] = f[2] }
        main && index($0, "-> " main ".set_buffer_scale(") {
            sub(/.*set_buffer_scale\(/, ""); sub(/\).*/, ""); bscale = $0 }
        main && index($0, "-> " main ".attach(wl_buffer@") {
            sub(/.*attach\(/, ""); sub(/,.*/, ""); attached = $0 }
        main && index($0, "-> " main ".commit()") && attached != "" {
            v = view[main]; w = bw[attached]; h = bh[attached]
            if (v != "" && dw[v] > 0) {
                density = w / dw[v]; how = sprintf("viewport %dx%d", dw[v], dh[v])
            } else {
                density = bscale ? bscale : 1; how = sprintf("buffer scale %d", density)
            }
            last = sprintf("%.3f: buffer %dx%d, %s", density, w, h, how)
        }
        END { if (last == "") exit 1; print last }' <(wayland_trace)
}

x_path_expected=1
if [[ $desktop != mutter-integer ]] && awk -v s="$scale" 'BEGIN {exit !(s > 1)}'; then
    x_path_expected=
fi

# The program as it chooses.
start_program "$program"
if [[ -n $x_path_expected ]]; then
    wait_x_window
    grep -q 'wl_display@1.get_registry' <(wayland_trace) && fail "went to Wayland where X draws sharp"
    # Placed by the rule: its outer size centred on the X screen.
    # Qt scaled by 2 places its window in half pixels: a pixel off there.
    slack=0
    [[ $desktop == mutter-integer ]] && slack=1
    check_centred() {
        read -r ow oh ox oy <<<"$(outer_geometry "$APP_WINDOW")"
        read -r sw sh <<<"$(x_screen | tr x ' ')"
        local dx=$((ox - (sw - ow) / 2)) dy=$((oy - (sh - oh) / 2))
        ((dx * dx <= slack && dy * dy <= slack))
    }
    poll check_centred 10 || true
    check_centred || fail "outer ${ow}x$oh at $ox,$oy, not centred on the ${sw}x$sh X screen"
    echo "X path: outer ${ow}x$oh centred at $ox,$oy; frame $(published_frame "$APP_WINDOW")"
else
    wait_until 'grep -q "xdg_toplevel@[0-9]*.configure" <(wayland_trace)' 20 "the window on Wayland"
    grep -q 'wl_display@1.get_registry' <(wayland_trace) || fail "not on Wayland"
    # Drawn at the output's scale or finer.
    wait_until 'wayland_density >/dev/null' 20 "a first picture"
    check_density() {
        density=$(wayland_density)
        awk -v d="${density%%:*}" -v s="$scale" 'BEGIN {exit !(d >= s - 0.01)}'
    }
    poll check_density 10 || true
    check_density || fail "drawn at $density, below the output's scale $scale"
    echo "Wayland path: drawn at density $density"
fi
if [[ $KIND == sway ]]; then
    stop_program # headless sway has no keyboard to drive it with
else
    # The keyboard path at this scale: the sixth digit moves the focus to "↑",
    # Enter paints the swatch, the color dialog opens and closes, Alt+Q ends.
    if [[ -n $x_path_expected ]]; then
        wait_until '[[ "$(xdotool getactivewindow 2>/dev/null)" == "$APP_WINDOW" ]]' 20 "the window to be active"
    else
        wait_until 'grep -q "wl_keyboard@[0-9]*.enter(" <(wayland_trace)' 20 "the keyboard to enter the window"
    fi
    keys type 0000FF
    keys key Return
    red_drawn() {
        picture "$SESSION/shots/red.png"
        (($(count_color "$SESSION/shots/red.png" '#FF0000' $SCREEN_W $SCREEN_H 0 0 5) >= 63 * 63))
    }
    wait_until red_drawn 20 "a red swatch"
    keys key Tab space
    if [[ -n $x_path_expected ]]; then
        wait_until '[[ -n "$(own_windows 色を選択)" ]]' 20 "the color dialog"
        keys key Escape
        wait_until '[[ -z "$(own_windows 色を選択)" ]]' 20 "the dialog to close"
    else
        wait_wayland_dialog
        close_wayland_dialog
    fi
    keys key alt+q
    expect_exit_zero
    echo "keys: six digits and Enter painted the swatch red, the color dialog opened and closed, Alt+Q ended the program"
fi

# Its text against a plain Qt window's, drawn natively at the same scale.
shoot chosen "$program"
chosen=$CRISP chosen_region=$REGION
read -r chosen_width _ <<<"$(window_box "$SESSION/shots/chosen.png")"
# The same choice on every start.
if grep -q 'wl_display@1.get_registry' <(wayland_trace); then
    [[ -z $x_path_expected ]] || fail "went to Wayland on its second start"
else
    [[ -n $x_path_expected ]] || fail "went to X on its second start"
fi
stop_program
QT_QPA_PLATFORM=wayland shoot plain "$plain"
plain_crisp=$CRISP
stop_program
echo "crispness: the program $chosen (hint lines $chosen_region), a plain native Qt window $plain_crisp"
awk -v a="$chosen" -v b="$plain_crisp" 'BEGIN {exit !(a >= 0.9 * b)}' ||
    fail "the program's text ($chosen) is less crisp than a plain native Qt window's ($plain_crisp)"
if [[ -z $x_path_expected ]] && ((X_SCALE > 1)); then
    # XWayland drawing its screen at a whole scale above the output's, mutter
    # shrinks X windows: the X path, asked for, is drawn at half the size,
    # too small to measure its text.
    QT_QPA_PLATFORM=xcb start_program "$program"
    wait_x_window
    x_drawn() {
        local box
        picture "$SESSION/shots/x.png" && box=$(window_box "$SESSION/shots/x.png") || return 1
        read -r x_width _ <<<"$box"
    }
    wait_until x_drawn 20 "the X window in a picture"
    sleep 1
    x_drawn || fail "no X window in the picture"
    stop_program
    echo "width of the X path asked for: $x_width, of the chosen path: $chosen_width"
    ((x_width * 10 < chosen_width * 8)) ||
        fail "the X window ($x_width wide) is not shrunk against the chosen one ($chosen_width)"
elif [[ -z $x_path_expected ]]; then
    # The measure tells a stretched window: the X path, asked for, is blurred here.
    QT_QPA_PLATFORM=xcb shoot x "$program"
    stop_program
    echo "crispness of the X path asked for: $CRISP"
    awk -v a="$CRISP" -v b="$plain_crisp" 'BEGIN {exit !(a < 0.8 * b)}' ||
        fail "the stretched X window's text ($CRISP) measures as crisp as the native one's ($plain_crisp)"
fi
echo "crops in $shot_name-*.png"
echo "scaling $desktop $scale: passed"
