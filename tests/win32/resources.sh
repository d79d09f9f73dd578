#!/usr/bin/env bash
# Usage: resources.sh WINDRES STRINGS EXE
# Reads the exe's resources back: version 1.0.0.0, the Japanese description and
# product name as Unicode (not the .rc's UTF-8 bytes taken one by one), the
# icon under the name the program loads it by, and the manifest's settings.
source "$(dirname "$0")/../lib/harness.sh"
windres=$1 strings=$2 exe=$3
rc=$("$windres" -i "$exe" -O rc)

# windres writes a Japanese string as L"\xNNNN..." escapes of its UTF-16 units.
escaped() {
    printf '%s' "$1" | iconv -f UTF-8 -t UTF-16BE | od -An -v -tx1 | tr -d ' \n' |
        sed -E 's/(..)(..)/\\x\1\2/g'
}
expect_value() {
    local key=$1 want=$2
    grep -qF "VALUE \"$key\", $want" <<<"$rc" || fail "$key: $(grep -F "\"$key\"" <<<"$rc" || echo missing), want $want"
}
expect_value FileDescription "L\"$(escaped 表示色と色コード変換ツール)\""
expect_value ProductName "L\"$(escaped カラーコード変換)\""
expect_value FileVersion '"1.0.0.0"'
expect_value ProductVersion '"1.0.0.0"'
grep -qE '^ *FILEVERSION 1, ?0, ?0, ?0' <<<"$rc" || fail "FILEVERSION: $(grep FILEVERSION <<<"$rc")"
grep -qE '^"TAVRELLO" 14 ' <<<"$rc" || fail "no icon group named TAVRELLO: $(grep ICON <<<"$rc" || true)"
# One 32 x 32 image in 256 colors: the group's one entry ("width height colors
# pad", planes, bits per pixel), and the bitmap's own header (size, width,
# twice the height for its mask, planes and bits per pixel in one word).
group=$(sed -n '/^"TAVRELLO" 14 /,/^END/p' <<<"$rc")
grep -q 'Has 1 elements' <<<"$group" || fail "the icon group holds more than one image: $group"
grep -qF '"\040\040\000\000", 1, 8,' <<<"$group" || fail "the icon is not 32 x 32 at 8 bits per pixel: $group"
header=$(sed -n '/^[0-9]* 3 \/\* RT_ICON/{n;n;p;q}' <<<"$rc" | tr -d ' ' | cut -d, -f1-4)
[[ "$header" == 0x28L,0x20L,0x40L,0x80001L ]] || fail "the icon's bitmap header: $header"

# The manifest is stored as its UTF-8 bytes.
manifest=$("$strings" -n 8 "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
[[ -n "$manifest" ]] || fail "no manifest"
grep -q 'PerMonitorV2' <<<"$manifest" || fail "manifest without per-monitor-v2 awareness"
grep -q 'Microsoft.Windows.Common-Controls' <<<"$manifest" || fail "manifest without common controls 6"
if grep -qi 'activeCodePage' <<<"$manifest"; then fail "the manifest sets the ANSI code page"; fi
echo "resources: version 1.0.0.0, description, product name, icon (32 x 32, 8 bits per pixel), manifest as expected"
