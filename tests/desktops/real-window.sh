#!/usr/bin/env bash
# The program on one desktop, driven with the keyboard: its size and place,
# every control drawn, the color dialog's place, closing with status 0.
# Usage: real-window.sh DESKTOP PROGRAM ARTIFACT_DIR [STARTS]
#   DESKTOP: openbox | mutter-xwayland | weston-xwayland | mutter-wayland
# STARTS > 1 repeats the whole run that many times on the same desktop and
# counts the starts that pass (for measuring).
source "$(dirname "$0")/desktops.sh"
kind=$1 program=$2 artifacts=$3 starts=${4:-1}
mkdir -p "$artifacts"

start_desktop "$kind"
# Weston takes a window's place only as it is made: what is checked there is
# where each window was made, and that weston shows it there.
[[ $kind == weston-* ]] && watch_creations

# A published frame is taken out of the client area only where the layout's
# controls still fit in what is left; this is how far they reach.
read -r CONTROLS_RIGHT CONTROLS_BOTTOM <<<"$(python3 - "$(dirname "$0")/../../ui/Main.ui" <<'EOF'
import sys, xml.etree.ElementTree as ET
form = ET.parse(sys.argv[1]).getroot().find('widget')
rects = [w.find("property[@name='geometry']/rect") for w in form.iter('widget') if w is not form]
print(*(max(int(r.find(a).text) + int(r.find(b).text) for r in rects if r is not None)
        for a, b in (('x', 'width'), ('y', 'height'))))
EOF
)"
[[ -n "$CONTROLS_RIGHT" && -n "$CONTROLS_BOTTOM" ]] || fail "could not read how far the layout's controls reach"

# On X: the outer size and place, by the frame the window manager publishes;
# with none published, the layout's size is the client's, unshrunk.
check_x_window() {
    local width height x y frame left right top bottom
    read -r width height x y <<<"$(client_geometry "$APP_WINDOW")"
    frame=$(published_frame "$APP_WINDOW")
    if [[ -n "$frame" ]]; then
        read -r left right top bottom <<<"$frame"
        if ((317 - left - right < CONTROLS_RIGHT || 241 - top - bottom < CONTROLS_BOTTOM)); then
            # Taken out, this frame would cut the controls (weston's counts its shadow in).
            [[ "${width}x$height" == 317x241 ]] ||
                { echo "frame $frame, too wide to take out, yet client ${width}x$height"; return 1; }
            echo "frame $frame, too wide to take out: client 317x241"
            return 0
        fi
        local outer="$((width + left + right))x$((height + top + bottom))"
        local corner="$((x - left)),$((y - top))"
        [[ $outer == 317x241 ]] || { echo "outer size $outer (frame $frame)"; return 1; }
        [[ $corner == "$(((SCREEN_W - 317) / 2)),$(((SCREEN_H - 241) / 2))" ]] ||
            { echo "outer corner at $corner"; return 1; }
        echo "outer 317x241 at $corner, frame $frame"
    else
        [[ "${width}x$height" == 317x241 ]] || { echo "no frame published, client ${width}x$height"; return 1; }
        echo "no frame published: client 317x241 at $x,$y"
    fi
}

# Weston: window $1, titled $2, was made at "X Y" ($3) and is shown there: its
# surface stands where the main window's stands from where that was made.
check_made_and_shown() {
    local window=$1 title=$2 wanted=$3 made main_made view_x view_y main_x main_y
    local made_x made_y main_made_x main_made_y
    made=$(created_at "$window")
    [[ "$made" == "$wanted" ]] || { echo "$title made at '$made', not at $wanted"; return 1; }
    main_made=$(created_at "$APP_WINDOW")
    read -r view_x view_y <<<"$(view_at "$title")"
    read -r main_x main_y <<<"$(view_at Tavrello)"
    [[ -n "$view_x" && -n "$main_x" ]] || { echo "weston shows no '$title' or no main window"; return 1; }
    read -r made_x made_y <<<"$made"
    read -r main_made_x main_made_y <<<"$main_made"
    ((view_x - made_x == main_x - main_made_x && view_y - made_y == main_y - main_made_y)) ||
        { echo "$title made at $made, shown at $view_x,$view_y; the main window made at $main_made, shown at $main_x,$main_y"; return 1; }
    echo "$title made at $made and shown there"
}

# On Wayland: every picture the window shows has its final size: the window
# geometry in force at each commit of the main surface is 317 x 241.
check_wayland_frames() {
    awk '
        /get_xdg_surface\(new id xdg_surface@/ && !main {
            match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART, RLENGTH)
            match($0, /wl_surface@[0-9]+\)/); main = substr($0, RSTART, RLENGTH - 1)
        }
        xdg && index($0, "-> " xdg ".set_window_geometry(") {
            sub(/.*set_window_geometry\(/, ""); sub(/\).*/, ""); split($0, g, ", "); size = g[3] "x" g[4]
        }
        main && index($0, "-> " main ".attach(wl_buffer") { attached = 1 }
        main && index($0, "-> " main ".commit()") && attached {
            commits++; if (size != "317x241") bad = bad " " size
        }
        END {
            if (!main) { print "no toplevel surface"; exit 1 }
            if (!commits) { print "no picture committed"; exit 1 }
            if (bad) { print commits " pictures, wrong sizes:" bad; exit 1 }
            print commits " pictures, all 317x241"
        }' <(wayland_trace)
}

# One start, from the program's start to its end with status 0; fails the
# test (or the subshell it runs in) at the first fault. $1 names the start.
one_start() {
    local tag=$1 result
    start_program "$program"
    echo "$APP_PID" >"$SESSION/program.pid"
    if [[ $kind == mutter-wayland ]]; then
        wait_until 'grep -q "xdg_toplevel@[0-9]*.configure" <(wayland_trace)' 20 "the window to be configured"
        # No X display is offered: the program must have chosen Wayland.
        grep -q 'wl_display@1.get_registry' <(wayland_trace) || fail "not on Wayland"
        wait_until 'check_wayland_frames >/dev/null' 20 "a first picture"
        result=$(check_wayland_frames) || fail "$result"
    else
        wait_x_window
        grep -q 'wl_display@1.get_registry' <(wayland_trace) && fail "went to Wayland with an X display at hand"
        # A frame published after the window is mapped is still taken in.
        poll 'check_x_window >/dev/null' 10 || true
        result=$(check_x_window) || fail "$result"
        if [[ $kind == weston-* ]]; then
            # The frame is not known before the window is made: the client is centred.
            [[ "$(created_at "$APP_WINDOW")" == "$(((SCREEN_W - 317) / 2)) $(((SCREEN_H - 241) / 2))" ]] ||
                fail "the window was made at '$(created_at "$APP_WINDOW")'"
            result="$result, made centred at $(created_at "$APP_WINDOW" | tr ' ' ,)"
        fi
    fi
    echo "$tag: $result"

    # The keyboard path: the sixth digit moves the focus to "↑", Enter applies
    # the code, and the red swatch shows where the window is drawn.
    KEY_WINDOW=${APP_WINDOW:-}
    case $kind in
    mutter-wayland)
        wait_until 'grep -q "wl_keyboard@[0-9]*.enter(" <(wayland_trace)' 20 "the keyboard to enter the window" ;;
    weston-*) ;; # keys are sent to the window itself
    *)
        xdotool windowactivate --sync "$APP_WINDOW" >/dev/null 2>&1 || true
        wait_until '[[ "$(xdotool getactivewindow 2>/dev/null)" == "$APP_WINDOW" ]]' 20 "the window to be active" ;;
    esac
    keys type --delay 40 0000FF
    keys key Return
    shot=$artifacts/$kind-start.png
    wait_until 'screenshot "$shot"; origin_by_red_swatch "$shot" >/dev/null 2>&1' 20 "a red swatch"
    read -r origin_x origin_y <<<"$(origin_by_red_swatch "$shot")"
    expect_controls_visible "$shot" "$origin_x" "$origin_y"
    echo "$tag: every control drawn; client origin at $origin_x,$origin_y in $shot"

    # The color dialog from "色の選択": where the window system lets the program
    # place it, centred across the screen with a third of the free height above.
    keys key Tab space
    if [[ $kind != mutter-wayland ]]; then
        dialog=$(wait_own_window 色を選択)
        [[ -n "$dialog" ]] || fail "no color dialog"
        read -r width height x y <<<"$(client_geometry "$dialog")"
        frame=$(published_frame "$dialog")
        if [[ $kind == weston-* ]]; then
            # By the frame it publishes (none on weston 10), where the main
            # window takes such a frame (not weston 14's, with its shadow in);
            # weston has no work area.
            check_dialog_on_weston() {
                local frame left right top bottom
                frame=$(published_frame "$dialog")
                read -r left right top bottom <<<"${frame:-0 0 0 0}"
                ((317 - left - right < CONTROLS_RIGHT || 241 - top - bottom < CONTROLS_BOTTOM)) &&
                    left=0 right=0 top=0 bottom=0
                check_made_and_shown "$dialog" 色を選択 \
                    "$(((SCREEN_W - width - left - right) / 2 + left)) $(((SCREEN_H - height - top - bottom) / 3 + top))" &&
                    echo "frame ${frame:-none}"
            }
            poll 'check_dialog_on_weston >/dev/null' 10 || true
            result=$(check_dialog_on_weston) || fail "$result"
            echo "$tag: color dialog ${width}x$height placed by the rule: $(echo $result)"
        elif [[ -n "$frame" ]]; then
            read -r left right top bottom <<<"$frame"
            check_dialog() {
                read -r width height x y <<<"$(client_geometry "$dialog")"
                local ow=$((width + left + right)) oh=$((height + top + bottom))
                local free_h=$(xprop -root _NET_WORKAREA 2>/dev/null | tr -d ',' | awk '{print $6}')
                [[ -n "$free_h" ]] || free_h=$SCREEN_H
                [[ "$((x - left)),$((y - top))" == "$(((SCREEN_W - ow) / 2)),$(((free_h - oh) / 3))" ]]
            }
            wait_until check_dialog 10 "the dialog (${width}x$height, frame $frame) at its place, now $x,$y"
            echo "$tag: color dialog ${width}x$height placed by the rule at $((x - left)),$((y - top))"
        else
            echo "$tag: color dialog ${width}x$height; no frame published, and this window manager places X windows itself (at $x,$y)"
        fi
        KEY_WINDOW=$dialog
        screenshot "$artifacts/$kind-color-dialog.png"
        keys key Escape
        wait_until '[[ -z "$(own_windows 色を選択)" ]]' 20 "the dialog to close"
    else
        # The compositor places it.
        wait_wayland_dialog
        screenshot "$artifacts/$kind-color-dialog.png"
        echo "$tag: color dialog opened; the compositor places it"
        close_wayland_dialog
    fi

    KEY_WINDOW=${APP_WINDOW:-}
    if [[ $kind == weston-* ]]; then
        # A window that never gets the keyboard is never active, and access keys
        # act in the active window only: Tab from "色の選択" round to Close.
        keys key Tab Tab space
    else
        keys key alt+q
    fi
    expect_exit_zero
    echo "$tag: passed"
}

if [[ $starts -eq 1 ]]; then
    one_start "$kind"
    echo "screenshots in $artifacts"
    exit 0
fi
# Measuring: each start in a subshell, so that a fault ends only that start.
good=0
for run in $(seq "$starts"); do
    set +e
    (set -e; one_start "$kind start $run")
    status=$?
    set -e
    ((status == 0)) && good=$((good + 1))
    program_pid=$(cat "$SESSION/program.pid" 2>/dev/null || true)
    if [[ -n "$program_pid" ]] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid"
        poll '! kill -0 "$program_pid" 2>/dev/null' 10 || fail "the program of start $run did not end"
    fi
done
echo "$kind: $good of $starts starts passed"
((good == starts))
