#!/usr/bin/env bash
# Started where no window system answers, the program says what it tried on
# one line and Qt's reason on a second, and exits with status 1, without a
# core dump. Usage: no-display.sh PROGRAM
source "$(dirname "$0")/lib/harness.sh"
program=$1
make_sandbox "$TEST_TMP/sandbox"
errors=$TEST_TMP/errors
failed=0

# case name | environment | arguments | first line names | second line holds
cases=(
    "nothing set|||画面に接続できません (DISPLAY=未設定, WAYLAND_DISPLAY=未設定)|could not connect to display"
    "dead X display|DISPLAY=:987||画面に接続できません (DISPLAY=:987, WAYLAND_DISPLAY=未設定)|could not connect to display"
    "dead X and Wayland|DISPLAY=:987 WAYLAND_DISPLAY=none-here||DISPLAY=:987, WAYLAND_DISPLAY=none-here|wl_display"
    "asked-for display|DISPLAY=:987|-display :999|(X11 DISPLAY=:999)|could not connect to display :999"
    "no such plugin||-platform nosuch|(プラットフォーム nosuch)|\"nosuch\""
    "X11 chosen by the user|QT_QPA_PLATFORM=xcb DISPLAY=:986||(X11 DISPLAY=:986)|could not connect to display :986"
    "Wayland chosen by the user|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=none-here||(Wayland WAYLAND_DISPLAY=none-here)|wl_display"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment arguments first second <<<"$row"
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY "${SANDBOX_ENV[@]}" $environment "$program" $arguments 2>"$errors" </dev/null ||
        status=$?
    lines=$(wc -l <"$errors")
    if [[ $status -ne 1 || $lines -ne 2 ]] || ! head -n1 "$errors" | grep -qF -- "$first" ||
        ! sed -n 2p "$errors" | grep -qF -- "$second"; then
        echo "FAIL: $name: status $status, $lines lines:" >&2
        cat "$errors" >&2
        failed=1
    fi
done
((failed == 0)) || exit 1
echo "no-display: passed"
