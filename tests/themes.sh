#!/usr/bin/env bash
# The program on desktops as users set them up: under each desktop's variables
# and each Qt platform theme or style, each run on a session bus of its own with
# a dconf service on it, the color dialog is the program's own and lands by the
# rule, confirming a color and adding a custom one writes nothing, and the two
# hints read at 4.5 : 1 or more against the window: navy on light themes, the
# theme's own text color where it darkens the window.
# Usage: themes.sh PROGRAM ARTIFACT_DIR QTPATHS
source "$(dirname "$0")/x11.sh"
program=$1 artifacts=$2 qtpaths=$3
mkdir -p "$artifacts"

dconf_service=/usr/libexec/dconf-service
[[ -x $dconf_service ]] || fail "no $dconf_service (scripts/deps test installs dconf-service)"
plugins=$("$qtpaths" --query QT_INSTALL_PLUGINS) || fail "$qtpaths names no plugin folder"
for plugin in platformthemes/libqgtk3.so platformthemes/libqxdgdesktopportal.so \
    platformthemes/libqt6ct.so styles/adwaita.so; do
    [[ -f "$plugins/$plugin" ]] || fail "no $plugins/$plugin (scripts/deps test installs it)"
done
[[ -f /usr/share/themes/Adwaita-dark/gtk-3.0/gtk.css ]] ||
    fail "no GTK theme Adwaita-dark (scripts/deps test installs gnome-themes-extra)"
[[ -f /usr/share/qt6ct/colors/darker.conf ]] || fail "no qt6ct color scheme 'darker'"

# What each case puts in the empty home before the program starts, as the
# desktop's settings would have it.
setup_adwaita_dark() {
    mkdir -p "$SANDBOX/config/gtk-3.0"
    printf '%s\n' '[Settings]' 'gtk-theme-name=Adwaita-dark' >"$SANDBOX/config/gtk-3.0/settings.ini"
}
setup_breeze_dark() {
    # Breeze Dark's colors as KDE's settings write them.
    printf '%s\n' '[General]' 'ColorScheme=BreezeDark' '' \
        '[Colors:Button]' 'BackgroundNormal=49,54,59' 'ForegroundNormal=239,240,241' '' \
        '[Colors:Selection]' 'BackgroundNormal=61,174,233' 'ForegroundNormal=239,240,241' '' \
        '[Colors:Tooltip]' 'BackgroundNormal=49,54,59' 'ForegroundNormal=239,240,241' '' \
        '[Colors:View]' 'BackgroundNormal=35,38,41' 'ForegroundNormal=239,240,241' \
        'ForegroundLink=29,153,243' 'ForegroundVisited=155,89,182' '' \
        '[Colors:Window]' 'BackgroundNormal=49,54,59' 'ForegroundNormal=239,240,241' \
        'ForegroundLink=29,153,243' >"$SANDBOX/config/kdeglobals"
}
setup_qt6ct_darker() {
    mkdir -p "$SANDBOX/config/qt6ct"
    printf '%s\n' '[Appearance]' 'color_scheme_path=/usr/share/qt6ct/colors/darker.conf' \
        'custom_palette=true' 'style=Fusion' >"$SANDBOX/config/qt6ct/qt6ct.conf"
}
setup_none() { :; }

# Starts a session bus and a dconf service on it, in the case's home: sets
# BUS_ADDRESS.
start_session_bus() {
    launch_session_bus
    env "${SANDBOX_ENV[@]}" DBUS_SESSION_BUS_ADDRESS="$BUS_ADDRESS" "$dconf_service" >/dev/null 2>&1 &
    STARTED+=($!)
    dconf_on_bus() {
        DBUS_SESSION_BUS_ADDRESS="$BUS_ADDRESS" dbus-send --session --print-reply=literal \
            --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:ca.desrt.dconf \
            2>/dev/null | grep -q true
    }
    wait_for dconf_on_bus "dconf on the session bus"
}

# The hint's text against the window around it, from a screenshot: the most
# common color of the label's rectangle is the background, the pixel that
# contrasts most with it the text. Prints "RATIO #BACKGROUND #TEXT".
hint_contrast() {
    local shot=$1 x=$2 y=$3 width=$4 height=$5 ox oy
    read -r ox oy <<<"$(window_origin "$APP_WINDOW")"
    convert "$shot" -crop "${width}x$height+$((ox + x))+$((oy + y))" -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}' | awk -v digits=0123456789ABCDEF '
            function channel(hex, at,   v) {
                v = index(digits, substr(hex, at, 1)) * 16 + index(digits, substr(hex, at + 1, 1)) - 17
                v /= 255
                return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ^ 2.4
            }
            function luminance(hex) {
                return 0.2126 * channel(hex, 2) + 0.7152 * channel(hex, 4) + 0.0722 * channel(hex, 6)
            }
            { count[$1]++ }
            END {
                for (c in count) if (count[c] > most) { most = count[c]; background = c }
                lb = luminance(background)
                for (c in count) {
                    l = luminance(c)
                    r = l > lb ? (l + 0.05) / (lb + 0.05) : (lb + 0.05) / (l + 0.05)
                    if (r > best) { best = r; text = c }
                }
                printf "%.2f %s %s\n", best, background, text
            }'
}

# Whether the custom colors of color dialog $1 show color $2: they are in the
# left fifth of its lower half (the first ones), whatever the style's sizes;
# the chosen color's preview is further right.
custom_colors_show() {
    local dialog=$1 color=$2 width height ox oy found
    read -r width height ox oy <<<"$(client_geometry "$dialog")"
    found=$(screen_region $((width / 5)) $((height / 2)) "$ox" $((oy + height / 2)) miff:- |
        convert - -fill black +opaque "$color" -fill white -opaque "$color" -format '%[fx:maxima]' info:)
    [[ "$found" != 0 ]]
}

qt_version=$("$qtpaths" --qt-version 2>/dev/null) || fail "$qtpaths names no Qt version"
[[ $qt_version =~ ^6\.([0-9]+)\. ]] || fail "Qt $qt_version is not Qt 6"
qt_minor=${BASH_REMATCH[1]}
# The color of "BEFORE/FROM" that this Qt shows (one color: every Qt's).
for_this_qt() {
    if [[ $1 == */* ]]; then
        ((qt_minor < 5)) && echo "${1%/*}" || echo "${1#*/}"
    else
        echo "$1"
    fi
}

# name | environment | settings | window background | hints' text (navy: the
# layout's; else the theme's window text). Qt's gtk3 theme reads GTK's colors
# from Qt 6.5 on (GTK's Adwaita, or its dark variant); before, it kept Qt's own
# palette, or Qt's dark one for a dark GTK theme: "BEFORE/FROM" gives each.
cases=(
    "gnome-adwaita-dark|XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11|adwaita_dark|#323232|#F0F0F0/#FFFFFF"
    "xfce|XDG_CURRENT_DESKTOP=XFCE|none|#EFEFEF/#FAF9F8|#000080"
    "kde-breeze-dark|XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true|breeze_dark|#31363B|#EFF0F1"
    "gtk3|QT_QPA_PLATFORMTHEME=gtk3|none|#EFEFEF/#FAF9F8|#000080"
    "xdgdesktopportal|QT_QPA_PLATFORMTHEME=xdgdesktopportal|none|#EFEFEF|#000080"
    "qt6ct-darker|QT_QPA_PLATFORMTHEME=qt6ct|qt6ct_darker|#424245|#FFFFFF"
    "adwaita-dark-style|QT_STYLE_OVERRIDE=Adwaita-Dark|none|#373737|#EEEEEC"
)

# One setting, a case of its own (run_case): its home, bus and program end
# with it.
check_setting() {
    local name=$1 environment=$2 settings=$3 background text
    background=$(for_this_qt "$4") text=$(for_this_qt "$5")
    SANDBOX=$TEST_TMP/$name
    make_sandbox "$SANDBOX"
    remove_at_exit "$SANDBOX"
    "setup_$settings"
    local planted left written shot dialog ratio seen_background seen_text label
    planted=$(cd "$SANDBOX" && find . -mindepth 2 | sort)
    start_session_bus
    # shellcheck disable=SC2086 # the environment is words
    start_program env DBUS_SESSION_BUS_ADDRESS="$BUS_ADDRESS" $environment "$program"
    shot="$artifacts/theme-$name.png"
    wait_for '[[ "$(swatch)" == "#FFFFFF" ]]' "the window to be drawn"
    import -window root "$shot"

    # Both hints, at their places in the layout.
    for label in "40 168 138 12" "16 184 113 12"; do
        read -r ratio seen_background seen_text <<<"$(hint_contrast "$shot" $label)"
        echo "$name: hint at ${label// /,}: $ratio : 1, $seen_text on $seen_background"
        [[ "$seen_background" == "$background" ]] ||
            fail "$name: the window is $seen_background, not $background (the theme did not apply)"
        [[ "$seen_text" == "$text" ]] || fail "$name: the hint is $seen_text, not $text"
        awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$name: the hint reads at $ratio : 1"
    done

    # The program's own dialog, by the rule: its HTML field and custom colors.
    xdotool key Tab Tab Tab Tab space
    dialog=$(wait_window "色を選択")
    expect_dialog_placed "$dialog" "$name"
    xdotool key alt+h ctrl+a
    xdotool type --delay 30 '#123456'
    custom_colors_show "$dialog" "#123456" && fail "$name: a custom color before one was added"
    xdotool key alt+a
    import -window root "$artifacts/theme-$name-dialog.png"
    wait_for 'custom_colors_show "$dialog" "#123456"' "$name: a custom color to be added"
    xdotool key Return
    wait_for '! xdotool search --onlyvisible --name "^色を選択$" >/dev/null' "$name: the dialog to close"
    wait_for '[[ "$(swatch)" == "#123456" ]]' "$name: the confirmed color"
    xdotool key alt+q
    expect_exit_zero

    left=$(cd "$SANDBOX" && find . -mindepth 2 | sort)
    written=$(comm -13 <(echo "$planted") <(echo "$left"))
    [[ -z "$written" ]] || fail "$name: written: $(echo $written)"
    echo "$name: passed"
}

start_x11
# Every setting is tried, whichever fails.
for row in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$row"
    run_case "${fields[0]}" check_setting "${fields[@]}"
done
((${#FAILED_CASES[@]} == 0)) ||
    fail "${#FAILED_CASES[@]} of ${#cases[@]} settings failed: ${FAILED_CASES[*]}"
echo "themes: passed; screenshots in $artifacts"
