#!/usr/bin/env bash
# Started with no display, the program says so in one line and exits non-zero,
# without a core dump. Usage: no-display.sh PROGRAM
set -uo pipefail
program=$1
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT

for display in "" ":987"; do
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>"$errors"
    status=$?
    lines=$(wc -l <"$errors")
    if [[ $status -eq 0 || $status -ge 128 || $lines -ne 1 ]]; then
        echo "FAIL: DISPLAY='$display': status $status, $lines lines:" >&2
        cat "$errors" >&2
        exit 1
    fi
    grep -q '画面に接続できません' "$errors" || { echo "FAIL: unclear message: $(cat "$errors")" >&2; exit 1; }
done
echo "no-display: passed"
