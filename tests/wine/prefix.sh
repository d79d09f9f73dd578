#!/usr/bin/env bash
# Makes or removes the Wine prefix the Wine tests share in one run: about
# 700 MB, so one per run, not one per test.
# Usage: prefix.sh make ROOT | prefix.sh remove ROOT
source "$(dirname "$0")/wine.sh"
action=$1 root=$2
WINTOOL=${3:-}

case $action in
make)
    [[ -n "$WINTOOL" ]] || fail "usage: prefix.sh make ROOT WINTOOL"
    rm -rf "$root"
    mkdir -p "$root"
    use_wine_root "$root"
    unset DISPLAY
    at_exit stop_wine
    "$WINE" wineboot -i </dev/null >"$root/wineboot.log" 2>&1 ||
        { cat "$root/wineboot.log" >&2; fail "wineboot -i failed"; }
    # The server ends by itself once wineboot's services have, and only then
    # is everything written; killing it on a busy machine could leave a
    # process still starting, which starts a server of its own.
    timeout 120 "$WINESERVER" -w || fail "Wine's server did not end within 120 s of wineboot"
    # Japanese Windows has the layout's face; here it is the IPA one.
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
        /v 'ＭＳ Ｐゴシック' /t REG_SZ /d IPAPGothic /f </dev/null >/dev/null 2>&1 ||
        fail "could not register the font substitute"
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
        </dev/null >/dev/null 2>&1 || fail "could not set LogPixels"
    face=$(wintool face 'ＭＳ Ｐゴシック') || fail "wintool face failed"
    [[ "$face" == 'ＭＳ Ｐゴシック|IPA Pゴシック|128' ]] || fail "the face resolves as '$face'"
    timeout 120 "$WINESERVER" -w || fail "Wine's server did not end within 120 s of the last step"
    touch "$root/ready"
    echo "prefix: $(du -sh "$root" | cut -f1) in $root; 'ＭＳ Ｐゴシック' is $face"
    ;;
remove)
    if [[ -d "$root/prefix" ]]; then
        use_wine_root "$root"
        stop_wine
    fi
    rm -rf "$root"
    ;;
*) fail "usage: prefix.sh make ROOT WINTOOL | prefix.sh remove ROOT" ;;
esac
