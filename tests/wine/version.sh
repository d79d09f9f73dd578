#!/usr/bin/env bash
# The version resource of the Windows program, read by Windows' own
# GetFileVersionInfoW under Wine.
# Usage: version.sh WINE_ROOT PROGRAM.exe WINTOOL.exe
source "$(dirname "$0")/wine.sh"
root=$1 program=$2 WINTOOL=$3

[[ -f "$root/ready" ]] || fail "no Wine prefix in $root: the wine_prefix fixture makes it"
use_wine_root "$root"
unset DISPLAY
at_exit stop_wine
stop_wine
start_wine_server
"$WINE" reg query 'HKCU\Control Panel\Desktop' </dev/null >/dev/null 2>&1 || fail "Wine does not run"

seen=$(wintool version "$(winepath_of "$program")") || fail "wintool version failed"
expected="fixed file version=1.0.0.0
fixed product version=1.0.0.0
FileVersion=1.0.0.0
ProductVersion=1.0.0.0
FileDescription=表示色と色コード変換ツール"
[[ "$seen" == "$expected" ]] || fail "version resource:
$seen"
echo "wine version: passed"
