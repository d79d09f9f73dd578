#!/usr/bin/env bash
# Usage: run-under-wine.sh WINE PROGRAM [ARGS...]
# Runs a Windows test program under Wine on its own X server, in a fresh Wine
# prefix that is removed afterwards, and exits with the program's status.
source "$(dirname "$0")/../x11.sh"
wine=$1
shift
wineserver=$(dirname "$wine")/wineserver
for tool in "$wine" "$wineserver" Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool not found (scripts/deps windows)"
done

export WINEPREFIX=$TEST_TMP/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$TEST_TMP
unset WINEARCH
at_exit '"$wineserver" -k 2>/dev/null'

start_xvfb 1024x768x24
export DISPLAY=$XVFB

# The first program in a new prefix starts Wine's services, which inherit its
# output and live on; so it writes nowhere we wait on.
"$wine" wineboot -i >"$TEST_TMP/wineboot.log" 2>&1 </dev/null ||
    { cat "$TEST_TMP/wineboot.log" >&2; fail "wineboot -i failed"; }
status=0
"$wine" "$@" || status=$?
((status == 0)) || fail "$* exited with status $status"
