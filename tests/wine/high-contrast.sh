#!/usr/bin/env bash
# The two hint labels read in the system's colors: navy where it reaches
# 4.5 : 1 on the window's background (Wine's default colors), and at least
# 4.5 : 1 under Windows' High Contrast Black scheme, set in the prefix's
# system colors, measured in a screenshot: the labels' text pixels against the
# background around them. The prefix's colors are put back at the end.
# Usage: high-contrast.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

wine_test "$root" 96
colors='HKCU\Control Panel\Colors'
saved=$("$WINE" reg export "$colors" "$(winepath_of "$root")\\colors.reg" /y </dev/null 2>&1) ||
    fail "could not save the prefix's colors: $saved"
restore_colors() {
    "$WINE" reg delete "$colors" /f </dev/null >/dev/null 2>&1 || true
    "$WINE" reg import "$(winepath_of "$root")\\colors.reg" </dev/null >/dev/null 2>&1 ||
        echo "high-contrast.sh: could not put the prefix's colors back" >&2
}

# "TEXT BACKGROUND RATIO" of a label at client (X, Y), W x 12 pixels: the
# background is the commonest color around the text, the text the pixel that
# differs from it most; the ratio is WCAG 2's.
hint_contrast() {
    local x=$1 y=$2 w=$3 ox oy
    read -r ox oy <<<"$(window_origin "$APP_WINDOW")"
    screen_region $((w + 4)) 16 $((ox + x - 2)) $((oy + y - 2)) txt:- |
        awk -F'[(),]' '
        function lin(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function lum(r, g, b) { return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b) }
        function ratio(a, b) { return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05) }
        NR > 1 { key = $3 " " $4 " " $5; n[key]++ }
        END {
            for (k in n) if (n[k] > best) { best = n[k]; bg = k }
            split(bg, b, " "); lb = lum(b[1], b[2], b[3])
            for (k in n) { split(k, c, " "); r = ratio(lum(c[1], c[2], c[3]), lb); if (r > top) { top = r; text = k } }
            split(text, t, " ")
            printf "#%02X%02X%02X #%02X%02X%02X %.2f\n", t[1], t[2], t[3], b[1], b[2], b[3], top
        }'
}

# Both hints, as "label1: TEXT BACKGROUND RATIO" lines; fails below $1:1.
check_hints() {
    local scheme=$1 minimum=$2 label x y w seen
    for label in "Label1 40 168 138" "Label2 16 184 113"; do
        read -r label x y w <<<"$label"
        seen=$(hint_contrast "$x" "$y" "$w")
        echo "$scheme $label: text, background, contrast: $seen"
        awk -v r="${seen##* }" -v m="$minimum" 'BEGIN { exit !(r >= m) }' ||
            fail "$scheme: $label measures ${seen##* } : 1, wanted at least $minimum : 1"
        HINT_TEXT=${seen%% *}
    done
}

# Wine's default colors: the layout's navy stays.
start_windows_program "$program"
check_hints default 4.5
[[ "$HINT_TEXT" == "#000080" ]] || fail "default colors: the hint is drawn in $HINT_TEXT, not navy"
import -window root "$artifacts/wine-default-colors.png"
xdotool key alt+q
expect_exit_zero

# High Contrast Black, as Windows sets it.
at_exit restore_colors
for value in "ButtonFace 0 0 0" "Window 0 0 0" "WindowText 255 255 255" "ButtonText 255 255 255" \
    "HotTrackingColor 255 255 0" "GrayText 0 255 0" "Hilight 0 0 255" "HilightText 255 255 255" \
    "Background 0 0 0" "Menu 0 0 0" "MenuText 255 255 255" "WindowFrame 255 255 255"; do
    read -r name rgb <<<"$value"
    "$WINE" reg add "$colors" /v "$name" /t REG_SZ /d "$rgb" /f </dev/null >/dev/null 2>&1 ||
        fail "could not set $name"
done
stop_wine
start_wine_server
start_windows_program "$program"
[[ "$(pixel_at "$APP_WINDOW" 5 5)" == "#000000" ]] ||
    fail "the high-contrast colors did not reach the window: background $(pixel_at "$APP_WINDOW" 5 5)"
import -window root "$artifacts/wine-high-contrast.png"
check_hints "high contrast" 4.5
xdotool key alt+q
expect_exit_zero
echo "wine high contrast: passed; screenshots in $artifacts"
