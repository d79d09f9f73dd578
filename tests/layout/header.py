#!/usr/bin/env python3
"""The layout compiler takes the fields it writes, their order and their types
from toolkit/layout.h: each row edits a copy of the header beside a copy of the
compiler and compiles fixture.ui with them, as the build does. A header that
lacks what the compiler writes is refused; one that orders its fields otherwise
is followed, since designated initializers must keep the order of declaration.
Usage: header.py COMPILER HEADER FIXTURE"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
from refusals import refused  # noqa: E402

# name, text replaced (once in layout.h), replacement, "message" of the refusal
REFUSED = [
    ("field the compiler fills removed", "std::optional<TColor> fontColor;", "",
     "TLayoutControl has no field 'fontColor' (std::optional<TColor>)"),
    ("field of another type", "std::optional<bool> autoSize;", "bool autoSize;",
     "TLayoutControl::autoSize is a bool, not the std::optional<bool> the layout compiler writes"),
    ("second name of a declaration removed",
     "std::string_view accessibleName, accessibleDescription;", "std::string_view accessibleName;",
     "TLayoutControl has no field 'accessibleDescription' (std::string_view)"),
    ("window's field removed", "std::string_view windowTitle;", "",
     "TLayout has no field 'windowTitle' (std::string_view)"),
    ("field the compiler fills itself removed", "TControlClass kind = TControlClass::Button;", "",
     "TLayoutControl has no field 'kind' (TControlClass)"),
    ("control class missing from the enum", "Shape, ColorDialog }", "Shape }",
     "TControlClass has no ColorDialog for TColorDialog"),
    ("struct renamed", "struct TLayoutControl {", "struct TControl {", "no struct TLayoutControl"),
    ("declaration it cannot read", "std::string_view onClick;", "std::string_view onClick, *onTap;",
     "cannot read TLayoutControl's member 'std::string_view onClick, *onTap'"),
]

# name, text replaced, replacement, fields of fixture.ui's first control, of its window
FOLLOWED = [
    ("as declared", "", "", ["kind", "name", "font", "text", "onClick"],
     ["name", "geometry", "font", "color", "controls", "tabOrder"]),
    ("a control's text before its font",
     "std::optional<TLayoutFont> font;     // none: the window's\n"
     "    std::string_view text;               // buttons, labels and fields\n",
     "std::string_view text;\n    std::optional<TLayoutFont> font;\n",
     ["kind", "name", "text", "font", "onClick"],
     ["name", "geometry", "font", "color", "controls", "tabOrder"]),
    ("the window's color before its font",
     "std::optional<TLayoutFont> font; // with a point size\n    std::optional<TColor> color;\n",
     "std::optional<TColor> color;\n    std::optional<TLayoutFont> font;\n",
     ["kind", "name", "font", "text", "onClick"],
     ["name", "geometry", "color", "font", "controls", "tabOrder"]),
]


def fields_written(block):
    return re.findall(r"^ +\.(\w+) = ", block, re.M)


def main():
    compiler, header, fixture = sys.argv[1:4]
    with open(header, encoding="utf-8") as file:
        original = file.read()
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "cmake"))
        os.mkdir(os.path.join(folder, "toolkit"))
        copy = shutil.copy(compiler, os.path.join(folder, "cmake"))
        edited = os.path.join(folder, "toolkit", "layout.h")
        output = os.path.join(folder, "out.cpp")

        def run(name, old, new):
            if old and original.count(old) != 1:
                print(f"FAIL {name}: {old!r} is not in {header} once")
                return None
            with open(edited, "w", encoding="utf-8") as file:
                file.write(original.replace(old, new) if old else original)
            if os.path.exists(output):
                os.remove(output)
            return subprocess.run([sys.executable, copy, fixture, output, "--name", "FixtureLayout",
                                   "--form-header", "fixture.h"], capture_output=True, text=True)

        for name, old, new, message in REFUSED:
            result = run(name, old, new)
            if result is None or not refused(name, result, f"{edited}: {message}\n", output):
                failures += 1
        for name, old, new, control, window in FOLLOWED:
            result = run(name, old, new)
            if result is None:
                failures += 1
                continue
            if result.returncode != 0:
                print(f"FAIL {name}: status {result.returncode}, {result.stderr}")
                failures += 1
                continue
            with open(output, encoding="utf-8") as file:
                source = file.read()
            first = re.search(r"controls\[\] = \{\n    \{\n(.*?)\n    \},", source, re.S)
            whole = re.search(r"constexpr TLayout FixtureLayout\{\n(.*?)\n\};", source, re.S)
            seen = (fields_written(first.group(1)) if first else None,
                    fields_written(whole.group(1)) if whole else None)
            if seen != (control, window):
                print(f"FAIL {name}: wrote {seen}, not {(control, window)}")
                failures += 1
            else:
                print(f"ok   {name}: {', '.join(control)}; {', '.join(window)}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
