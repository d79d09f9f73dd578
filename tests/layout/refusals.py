#!/usr/bin/env python3
"""What the layout compiler refuses, and at which line: each row breaks
fixture.ui in one place and runs the compiler on it as the build does.
Usage: refusals.py COMPILER FIXTURE"""

import os
import subprocess
import sys
import tempfile

# name, text replaced (once in the fixture), replacement, "LINE: message"
ROWS = [
    # Designer's XML, read by expat
    ("unknown entity", "&amp;Q", "&nbsp;Q", "14: malformed XML: undefined entity"),
    ("character reference to NUL", "&#x41;", "&#0;",
     "14: malformed XML: reference to invalid character number"),
    ("mismatched closing tag", "</tabstops>", "</tabstop>", "30: malformed XML: mismatched tag"),
    ("attribute given twice", 'stdset="0"', 'stdset="0" stdset="1"',
     "18: malformed XML: duplicate attribute"),
    ("file cut short", "</ui>\n", "", "3: element <ui> is not closed"),
    ("document type, which could declare entities", "<!-- kept by Designer -->",
     '<!DOCTYPE ui [<!ENTITY x "y">]>', "2: unexpected document type declaration"),
    ("processing instruction inside", "<resources/>", "<?designer x?>",
     "31: unexpected <?designer?>"),
    ("other root element", "<ui version", "<form version",
     "3: the root element is <form>, not <ui>"),
    # what a .ui file holds
    ("unknown element in <ui>", "<resources/>", "<layoutdefault/>",
     "31: unexpected <layoutdefault> in <ui>"),
    ("unknown element in a widget", '<widget class="TEdit" name="Edit1"/>',
     '<widget class="TEdit" name="Edit1"><layout/></widget>',
     "24: unexpected <layout> in <widget>"),
    ("unknown value type", "<bool>false</bool>", "<enum>Qt::AlignLeft</enum>",
     "22: property 'autoSize': value type <enum> is not understood"),
    ("rect missing a field", "<height>241</height>", "", "7: <rect> needs x, y, width and height"),
    ("number with trailing text", "<number>-16777201</number>", "<number>12px</number>",
     "12: '12px' is not an integer"),
    ("number too large", "<number>-16777201</number>", "<number>99999999999999999999</number>",
     "12: '99999999999999999999' is not an integer"),
    ("bool neither true nor false", "<bool>false</bool>", "<bool>0</bool>",
     "22: '0' is not true or false"),
    ("property given twice", '<property name="autoSize">', '<property name="text">',
     "22: property 'text' given twice"),
    ("widget without a name", ' name="ColorDialog1"', "", "25: <widget> needs a class and a name"),
    ("two controls with one name", 'name="Label1"', 'name="btnClose"',
     "20: two controls are named 'btnClose'"),
    ("tab stop naming no control", "<tabstop>Edit1</tabstop>", "<tabstop>Label9</tabstop>",
     "28: tab stop 'Label9' names no control"),
    # what the toolkits build
    ("window of another class", 'class="TForm" name="TfrmFixture"',
     'class="QWidget" name="TfrmFixture"', "5: the layout's window is a QWidget, not a TForm"),
    ("unknown control class", 'class="TEdit" name="Edit1"', 'class="TMemo" name="Edit1"',
     "24: no such control class 'TMemo'"),
    ("a control holding controls", '<widget class="TEdit" name="Edit1"/>',
     '<widget class="TEdit" name="Edit1"><widget class="TButton" name="b"/></widget>',
     "24: Edit1: a control cannot hold controls"),
    ("property of another class", '<property name="autoSize">', '<property name="color">',
     "22: TLabel Label1 has no property 'color'"),
    ("property of the wrong type", "<string>  two  spaces </string>", "<number>1</number>",
     "21: property 'text' of Label1 takes a <string>, not a <number>"),
    ("event of another control", 'name="OnClick"', 'name="OnKeyPress"',
     "18: TButton btnClose has no property 'OnKeyPress'"),
    ("tab stop that takes no focus", "<tabstop>Edit1</tabstop>", "<tabstop>Label1</tabstop>",
     "28: tab stop 'Label1' is a TLabel, which takes no focus"),
    ("window's font without a size", "<pointsize>9</pointsize>", "",
     "9: the window's font needs a point size"),
    ("color beyond 32 bits", "<number>-16777201</number>", "<number>4294967295</number>",
     "12: '4294967295' is out of range"),
    ("position of no known rule", '<property name="color"><number>-16777201</number>',
     '<property name="position"><string>poCentre</string>',
     "12: position 'poCentre' is not one of poDesigned, poScreenCenter"),
    # what becomes C++
    ("control name that is no C++ name", 'name="Edit1"', 'name="Edit-1"',
     "24: control 'Edit-1' is not a C++ name"),
    ("handler name that is no C++ name", "<cstring>btnCloseClick</cstring>",
     "<cstring>btnClose Click</cstring>", "18: handler 'btnClose Click' is not a C++ name"),
]


def compile_layout(compiler, layout, output):
    return subprocess.run([sys.executable, compiler, layout, output, "--name", "FixtureLayout",
                           "--form-header", "fixture.h"], capture_output=True, text=True)


def refused(name, run, wanted, output):
    """Whether the compiler refused as a refusal must: status 1, exactly
    `wanted` on stderr, and nothing written. Says which, under the row's name."""
    if run.returncode != 1 or run.stderr != wanted or os.path.exists(output):
        print(f"FAIL {name}: status {run.returncode}, wrote {os.path.exists(output)},"
              f" said {run.stderr!r}, not {wanted!r}")
        return False
    print(f"ok   {name}: {wanted.rstrip()}")
    return True


def main():
    compiler, fixture = sys.argv[1:3]
    with open(fixture, encoding="utf-8") as file:
        original = file.read()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        layout, output = os.path.join(folder, "broken.ui"), os.path.join(folder, "out.cpp")
        # The fixture itself compiles, so each refusal below is the row's doing.
        run = compile_layout(compiler, fixture, output)
        if run.returncode != 0 or not os.path.exists(output):
            print(f"FAIL the fixture itself: status {run.returncode}, {run.stderr}")
            return 1
        os.remove(output)
        for name, old, new, expected in ROWS:
            if original.count(old) != 1:
                print(f"FAIL {name}: {old!r} is not in the fixture once")
                failures += 1
                continue
            text = original.replace(old, new)
            if old.startswith("<ui"):
                text = text.replace("</ui>", "</form>")
            with open(layout, "w", encoding="utf-8") as file:
                file.write(text)
            run = compile_layout(compiler, layout, output)
            if not refused(name, run, f"{layout}:{expected}\n", output):
                failures += 1
    print(f"{len(ROWS) - failures} of {len(ROWS)} refused as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
