#!/usr/bin/env bash
# Usage: imports.sh OBJDUMP EXE
# Fails unless every DLL the exe imports ships with Windows itself: the C++
# runtime (libstdc++, libgcc, libwinpthread) must be linked in, not imported.
source "$(dirname "$0")/../lib/harness.sh"
objdump=$1 exe=$2
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll msvcrt.dll advapi32.dll shell32.dll ole32.dll imm32.dll uxtheme.dll shcore.dll "

mapfile -t dlls < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
if [[ ${#dlls[@]} -eq 0 ]]; then
    echo "FAIL: no import table read from $exe" >&2
    exit 1
fi
status=0
for dll in "${dlls[@]}"; do
    lower=${dll,,}
    if [[ "$system_dlls" == *" $lower "* ]]; then
        echo "ok: $dll"
    else
        echo "FAIL: $exe imports $dll, which Windows does not ship" >&2
        status=1
    fi
done
exit $status
