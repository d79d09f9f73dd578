#!/usr/bin/env bash
# Usage: windows-versions.sh OBJDUMP STRINGS EXE FUNCTIONS.tsv
# The exe starts on Windows 7 SP1, 8, 8.1, 10 and 11: the loader refuses a
# program that imports a function its Windows lacks, so every imported
# function must be in the table FUNCTIONS.tsv (function, DLL, first Windows)
# with a first Windows no later than 7 SP1. At start the exe loads only the
# DLLs a window of standard controls needs; the manifest names every one of
# those Windows as supported, so that none runs the program in an older mode.
# Prints the import table with each function's first Windows.
source "$(dirname "$0")/../lib/harness.sh"
objdump=$1 strings=$2 exe=$3 table=$4
start_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll msvcrt.dll "
versions=(2000 XP Vista 7 7SP1 8 8.1 10-1507 10-1607 10-1703 11)
oldest_allowed=7SP1
rank() {
    local i
    for i in "${!versions[@]}"; do [[ "${versions[$i]}" == "$1" ]] && { echo "$i"; return; }; done
    echo "unknown"
}
allowed_rank=$(rank "$oldest_allowed")

declare -A first_windows table_dll
while IFS=$'\t' read -r function dll first; do
    [[ -z "$function" || "$function" == \#* ]] && continue
    [[ "$(rank "$first")" != unknown ]] || { echo "FAIL: $table: $function: no Windows '$first'" >&2; exit 1; }
    first_windows[$function]=$first
    table_dll[$function]=${dll,,}
done <"$table"

# "DLL FUNCTION" per imported function; a function imported by ordinal has no
# name to look up and fails below as "<ordinal>". objdump has printed each
# entry in two ways: "VMA<tab> HINT  NAME" (binutils before 2.42: the hint in
# decimal, "<none>" for a name by ordinal) and "VMA  ORDINAL  HINT  NAME"
# ("<none>" where a part is absent). A line of a DLL's table in neither shape
# is printed as "? LINE" and fails below, so that no import goes unchecked.
imports=$("$objdump" -p "$exe" | awk '
    /^\tDLL Name: / { dll = $3; shape = ""; next }
    dll != "" && /^\tvma: +Hint\/Ord +Member-Name/ { shape = "hint"; next }
    dll != "" && /^\tvma: +Ordinal +Hint +Member-Name/ { shape = "ordinal"; next }
    /^[ \t]*$/ { dll = ""; next }
    dll == "" { next }
    shape == "hint" && /^\t[0-9a-f]+\t +[0-9]+  [^ ]/ && NF == 3 {
        print dll, ($3 == "<none>") ? "<ordinal>" : $3; next }
    shape == "ordinal" && /^\t[0-9a-f]+  +<none>  [0-9a-f]+  [^ ]/ && NF == 4 { print dll, $4; next }
    shape == "ordinal" && /^\t[0-9a-f]+  +[0-9]+  <none> <none>$/ { print dll, "<ordinal>"; next }
    { print "?", $0 }')
[[ -n "$imports" ]] || { echo "FAIL: no import table read from $exe" >&2; exit 1; }

status=0
printf '%-14s %-32s %s\n' DLL function "first Windows"
while read -r dll function; do
    lower=${dll,,}
    first=${first_windows[$function]:-}
    printf '%-14s %-32s %s\n' "$dll" "$function" "${first:-?}"
    if [[ "$dll" == "?" ]]; then
        echo "FAIL: an import table line in no shape this script reads: '$function'" >&2
        status=1
    elif [[ "$start_dlls" != *" $lower "* ]]; then
        echo "FAIL: $dll is loaded at start; only$start_dlls" >&2
        status=1
    elif [[ -z "$first" ]]; then
        echo "FAIL: $function ($dll) is not in $table: look up its first Windows" >&2
        status=1
    elif [[ "${table_dll[$function]}" != "$lower" ]]; then
        echo "FAIL: $function is imported from $dll, but $table has it in ${table_dll[$function]}" >&2
        status=1
    elif (($(rank "$first") > allowed_rank)); then
        echo "FAIL: $function ($dll) first came with Windows $first, after 7 SP1: look it up at run time" >&2
        status=1
    fi
done <<<"$imports"

# The compatibility GUIDs of the manifest's supportedOS entries.
manifest=$("$strings" -n 8 "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
[[ -n "$manifest" ]] || { echo "FAIL: no manifest in $exe" >&2; exit 1; }
declare -A supported_os=(
    [7]=35138b9a-5d96-4fbd-8e2d-a2440225f93a
    [8]=4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38
    [8.1]=1f676c76-80e1-4239-95bb-83d0f6d0da78
    [10/11]=8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a
)
for windows in 7 8 8.1 10/11; do
    if ! grep -qi "<supportedOS Id=\"{${supported_os[$windows]}}\"" <<<"$manifest"; then
        echo "FAIL: the manifest does not list Windows $windows as supported" >&2
        status=1
    fi
done
((status == 0)) && echo "ok: every import is in Windows 7 SP1; the manifest supports 7, 8, 8.1 and 10/11"
exit $status
