#!/usr/bin/env bash
# Runs a widget test natively on Wayland, in its own headless weston.
# Usage: under-wayland.sh TEST [ARGUMENTS...]
source "$(dirname "$0")/lib/harness.sh"
export XDG_RUNTIME_DIR="$TEST_TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 \
    --socket=wayland-test --idle-time=0 --log="$TEST_TMP/weston.log" >/dev/null 2>&1 &
STARTED+=($!)
wait_until '[[ -S $XDG_RUNTIME_DIR/wayland-test ]]' 30 "weston (log: $TEST_TMP/weston.log)"
unset DISPLAY
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
