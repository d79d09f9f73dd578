#!/usr/bin/env bash
# Without Windows' dialog library: the program starts all the same, since it
# loads comdlg32.dll only when "色の選択" is pressed; then the stop box says
# which DLL is missing, and the program goes on.
# Usage: no-comdlg32.sh WINE_ROOT PROGRAM.exe WINTOOL.exe ARTIFACT_DIR
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3 artifacts=$4
mkdir -p "$artifacts"

wine_test "$root" 96
# Disabled for the program's process only: Wine's own services keep it.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;comdlg32=d" start_windows_program "$program"

xdotool key Tab Tab Tab Tab
expect_focus "Button 色の選択"
xdotool key space
expect_box
box=$(wintool box "カラーコード変換")
expected="text=comdlg32.dll を読み込めないため、色の選択ダイアログを表示できません.
buttons=OK
icon=yes
owner=Tavrello"
[[ "$box" == "$expected" ]] || fail "the box: $box"
import -window root "$artifacts/wine-no-comdlg32.png"
xdotool key Return
expect_no_box
[[ "$(swatch)" == "#FFFFFF" ]] || fail "the swatch changed to $(swatch)"

# The program goes on: "↑" still paints the swatch, and Alt+Q ends it with 0.
xdotool key shift+Tab shift+Tab shift+Tab shift+Tab
expect_focus "Edit "
xdotool type --delay 50 0000FF
xdotool key Return
expect_output swatch "#FF0000" "the swatch after Enter"
xdotool key alt+q
expect_exit_zero
echo "wine without comdlg32: passed; screenshot in $artifacts"
