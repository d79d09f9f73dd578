#!/usr/bin/env bash
# Usage: run-under-wine.sh WINE PROGRAM [ARGS...]
# Runs a Windows test program under Wine on its own X server, in a fresh Wine
# prefix that is removed afterwards, and exits with the program's status.
set -euo pipefail
wine=$1
shift
wineserver=$(dirname "$wine")/wineserver
for tool in "$wine" "$wineserver" Xvfb; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool not found (scripts/deps windows)" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/tavrello-wine.XXXXXX)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$scratch
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset WINEARCH
xvfb=
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

for display in $(seq 120 180); do
    [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]] && continue
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 0.5
    if kill -0 "$xvfb" 2>/dev/null; then break; fi
    xvfb=
done
[[ -n "$xvfb" ]] || { echo "FAIL: no free X display" >&2; exit 1; }
export DISPLAY=:$display

# The first program in a new prefix starts Wine's services, which inherit its
# output and live on; so it writes nowhere we wait on.
"$wine" wineboot -i >/dev/null 2>&1 </dev/null
"$wineserver" -p 2>/dev/null || true
"$wine" "$@"
