#!/usr/bin/env bash
# Builds a copy of ui/Main.ui as the project does, whole and then broken in one
# place per row: the whole copy builds, and each broken one fails the build with
# the copy's file name, the line of the fault and what is wrong.
# Usage: build-check.sh SOURCE_DIR TOOLKIT PYTHON [CMAKE_ARGUMENTS...]
source "$(dirname "$0")/../lib/harness.sh"
export LC_ALL=C # the compiler's messages, as the rows below quote them
source_dir=$1
toolkit=$2
python=$3
shift 3
work=$TEST_TMP
layout=$work/Main.ui

cp "$source_dir/ui/Main.ui" "$layout"
if ! cmake -S "$source_dir/tests/layout/project" -B "$work/build" -G Ninja \
        -DTAVRELLO_SOURCE_DIR="$source_dir" -DTAVRELLO_TOOLKIT="$toolkit" -DLAYOUT="$layout" \
        -DPython3_EXECUTABLE="$python" \
        "$@" >"$work/configure.log" 2>&1; then
    echo "FAIL: the check's project does not configure"
    cat "$work/configure.log"
    exit 1
fi
if ! cmake --build "$work/build" >"$work/build.log" 2>&1; then
    echo "FAIL: the intact Main.ui does not build"
    cat "$work/build.log"
    exit 1
fi
echo "ok   the intact Main.ui builds"

# name | text replaced (once in Main.ui) | replacement | what the build says at its line
rows=(
    "value of the wrong type (the layout compiler)|<string>色の選択</string>|<number>1</number>|property 'text' of btnSelC takes a <string>, not a <number>"
    "handler the form class lacks|<cstring>btnCloseClick</cstring>|<cstring>btnCloseClik</cstring>|'btnCloseClik' is not a member of 'TfrmMain'"
    "handler of another event|<cstring>btnCloseClick</cstring>|<cstring>Edit1KeyPress</cstring>|btnClose.OnClick: TfrmMain::Edit1KeyPress is not a handler of that event"
    "control the form class lacks|name=\"ColorDialog1\"|name=\"ColorDialog2\"|'ColorDialog2' is not a member of 'TfrmMain'"
    "control of another class than its field|class=\"TColorDialog\" name=\"ColorDialog1\"|class=\"TEdit\" name=\"ColorDialog1\"|ColorDialog1 is a TEdit: TfrmMain needs a field TEdit *ColorDialog1"
)
failures=0
for row in "${rows[@]}"; do
    IFS='|' read -r name from to message <<<"$row"
    lines=$(grep -n -F -- "$from" "$source_dir/ui/Main.ui" | cut -d: -f1)
    if [[ $(wc -w <<<"$lines") -ne 1 ]]; then
        echo "FAIL $name: '$from' is not in Main.ui once"
        failures=$((failures + 1))
        continue
    fi
    FROM=$from TO=$to "$python" -c 'import os, sys
text = open(sys.argv[1], encoding="utf-8").read()
open(sys.argv[1], "w", encoding="utf-8").write(text.replace(os.environ["FROM"], os.environ["TO"]))' \
        "$layout"
    expected="$layout:$lines:"
    if cmake --build "$work/build" >"$work/build.log" 2>&1; then
        echo "FAIL $name: the build passed"
        failures=$((failures + 1))
    elif ! grep -F -- "$expected" "$work/build.log" | grep -q -F -- "$message"; then
        echo "FAIL $name: the build did not say \"$expected ... $message\":"
        cat "$work/build.log"
        failures=$((failures + 1))
    else
        echo "ok   $name: $(grep -F -- "$expected" "$work/build.log" | grep -F -- "$message" | head -1)"
    fi
    cp "$source_dir/ui/Main.ui" "$layout"
done
exit $((failures > 0))
