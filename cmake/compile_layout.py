#!/usr/bin/env python3
"""Compiles a Designer .ui file into the constant data of toolkit/layout.h.

Usage: compile_layout.py LAYOUT.ui OUTPUT.cpp --name SYMBOL --form-header HEADER

Writes OUTPUT.cpp, defining `extern const TLayout SYMBOL`, from which both
toolkits build the window. Whatever the toolkits cannot build (malformed XML,
an element, value type, property or control class they do not know) is
refused here, as "LAYOUT.ui:LINE: what is wrong" on stderr with exit status 1,
and OUTPUT.cpp is left alone. What only the C++ compiler knows, the form
class's fields and handlers, the written source has it check: each name the
layout gives becomes a static_assert on the form class under a #line of
LAYOUT.ui, so a control or handler the class lacks fails to compile at its
line in the .ui file.
"""

import argparse
import os
import re
import sys
import tempfile
from xml.parsers import expat


class LayoutError(Exception):
    def __init__(self, line, what):
        super().__init__(what)
        self.line = line


class Node:
    def __init__(self, name, attributes, line):
        self.name = name
        self.attributes = attributes
        self.line = line
        self.children = []
        self.text = ""


def read_tree(data):
    """The element tree of `data`, with the line each element starts on."""
    parser = expat.ParserCreate()
    parser.buffer_text = True
    open_elements, roots = [], []

    def start(name, attributes):
        node = Node(name, attributes, parser.CurrentLineNumber)
        (open_elements[-1].children if open_elements else roots).append(node)
        open_elements.append(node)

    def end(name):
        open_elements.pop()

    def text(data):
        if open_elements:
            open_elements[-1].text += data

    def doctype(*_):
        # A document type could declare entities of its own; Designer writes none.
        raise LayoutError(parser.CurrentLineNumber, "unexpected document type declaration")

    def instruction(target, _):
        if open_elements:
            raise LayoutError(parser.CurrentLineNumber, f"unexpected <?{target}?>")

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = text
    parser.StartDoctypeDeclHandler = doctype
    parser.ProcessingInstructionHandler = instruction
    try:
        parser.Parse(data, True)
    except expat.ExpatError as error:
        cut_short = error.code == expat.errors.codes[expat.errors.XML_ERROR_NO_ELEMENTS]
        if cut_short and open_elements:
            element = open_elements[-1]
            raise LayoutError(element.line, f"element <{element.name}> is not closed") from None
        raise LayoutError(error.lineno, "malformed XML: " + expat.ErrorString(error.code)) from None
    return roots[0]


# Reading the tree, as Designer writes it.

def text_of(node):
    """The text of an element that holds only text."""
    if node.children:
        child = node.children[0]
        raise LayoutError(child.line, f"unexpected <{child.name}> in <{node.name}>")
    return node.text


def no_text(node):
    if node.text.strip(" \t\r\n"):
        raise LayoutError(node.line, f"unexpected text in <{node.name}>")


def integer(node, low, high):
    text = text_of(node)
    # What a C++ from_chars into a 64-bit integer takes: no sign but '-', no spaces.
    if not re.fullmatch(r"-?[0-9]+", text) or not -2**63 <= int(text) < 2**63:
        raise LayoutError(node.line, f"'{text}' is not an integer")
    value = int(text)
    if not low <= value <= high:
        raise LayoutError(node.line, f"'{value}' is out of range")
    return value


def small_integer(node):
    return integer(node, -1000000, 1000000)


def boolean(node):
    text = text_of(node)
    if text not in ("true", "false"):
        raise LayoutError(node.line, f"'{text}' is not true or false")
    return text == "true"


def rect(node):
    no_text(node)
    fields = {}
    for child in node.children:
        if child.name not in ("x", "y", "width", "height") or child.name in fields:
            raise LayoutError(child.line, f"unexpected <{child.name}> in <rect>")
        fields[child.name] = small_integer(child)
    if len(fields) != 4:
        raise LayoutError(node.line, "<rect> needs x, y, width and height")
    return fields["x"], fields["y"], fields["width"], fields["height"]


def font(node):
    no_text(node)
    family, point_size, bold = "", 0, False
    for child in node.children:
        if child.name == "family":
            family = text_of(child)
        elif child.name == "pointsize":
            point_size = small_integer(child)
            if point_size <= 0:
                raise LayoutError(child.line, f"point size {point_size} is not positive")
        elif child.name == "bold":
            bold = boolean(child)
        else:
            raise LayoutError(child.line, f"unexpected <{child.name}> in <font>")
    return family, point_size, bold


# The value types Designer writes that we read, by the kind of value they give.
VALUE_TYPES = {"string": "text", "cstring": "text", "number": "number", "bool": "bool",
               "rect": "rect", "font": "font"}


def property_value(node):
    """(name, kind, value, value element) of a <property>."""
    name = node.attributes.get("name", "")
    if not name:
        raise LayoutError(node.line, "<property> without a name")
    for key in node.attributes:
        if key not in ("name", "stdset"):
            raise LayoutError(node.line, f"unexpected attribute '{key}' on <property>")
    no_text(node)
    if len(node.children) != 1:
        raise LayoutError(node.line, f"property '{name}' needs exactly one value")
    value = node.children[0]
    kind = VALUE_TYPES.get(value.name)
    if kind is None:
        raise LayoutError(value.line,
                          f"property '{name}': value type <{value.name}> is not understood")
    if kind == "text":
        return name, kind, text_of(value), value
    if kind == "number":
        return name, kind, integer(value, -2**63, 2**63 - 1), value
    if kind == "bool":
        return name, kind, boolean(value), value
    if kind == "rect":
        return name, kind, rect(value), value
    return name, kind, font(value), value


# What the toolkits build: each class's properties, as (kind of value, field of
# TLayoutControl or TLayout). A handler is a text naming a method of the form.
COMMON = {"geometry": ("rect", "geometry"), "font": ("font", "font"),
          "accessibleName": ("text", "accessibleName"),
          "accessibleDescription": ("text", "accessibleDescription")}
CONTROLS = {
    "TButton": ("Button", {**COMMON, "text": ("text", "text"), "OnClick": ("handler", "onClick")}),
    "TEdit": ("Edit", {**COMMON, "text": ("text", "text"),
                       "OnKeyPress": ("handler", "onKeyPress")}),
    "TLabel": ("Label", {**COMMON, "text": ("text", "text"), "fontColor": ("color", "fontColor"),
                         "autoSize": ("bool", "autoSize")}),
    "TShape": ("Shape", {**COMMON, "color": ("color", "color")}),
    "TColorDialog": ("ColorDialog", {}),
}
WINDOW = {"geometry": ("rect", "geometry"), "windowTitle": ("text", "windowTitle"),
          "font": ("font", "font"), "color": ("color", "color"),
          "position": ("position", "position")}
POSITIONS = ("poDesigned", "poScreenCenter")
# The kind of value each takes, as Designer writes it.
WRITTEN_AS = {"rect": "rect", "font": "font", "text": "text", "handler": "text",
              "position": "text", "color": "number", "bool": "bool"}
# What a handler of each event is, as the form class declares it.
EVENTS = {"OnClick": "void (%s::*)(TObject *)", "OnKeyPress": "void (%s::*)(TObject *, TKey &)"}


def identifier(line, what, name):
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        raise LayoutError(line, f"{what} '{name}' is not a C++ name")
    return name


class Control:
    def __init__(self, node, class_name, name, schema):
        self.line = node.line
        self.class_name = class_name
        self.name = name
        self.values = {}   # field: value
        self.handlers = [] # (event, handler name, line)
        self.children = []
        for child in node.children:
            if child.name == "property":
                self.read_property(child, schema)
            elif child.name == "widget":
                self.children.append(child)
            else:
                raise LayoutError(child.line, f"unexpected <{child.name}> in <widget>")

    def read_property(self, node, schema):
        name, kind, value, value_node = property_value(node)
        if name in (given for given, _, _ in self.values.values()):
            raise LayoutError(node.line, f"property '{name}' given twice")
        if name not in schema:
            raise LayoutError(node.line, f"{self.class_name} {self.name} has no property '{name}'")
        wanted, field = schema[name]
        if WRITTEN_AS[wanted] != kind:
            element = "string" if WRITTEN_AS[wanted] == "text" else WRITTEN_AS[wanted]
            raise LayoutError(value_node.line, f"property '{name}' of {self.name} takes a "
                              f"<{element}>, not a <{value_node.name}>")
        if wanted == "color" and not -2**31 <= value < 2**31:
            raise LayoutError(value_node.line, f"'{value}' is out of range")
        if wanted == "handler":
            identifier(value_node.line, "handler", value)
            self.handlers.append((name, value, value_node.line))
        if wanted == "position" and value not in POSITIONS:
            raise LayoutError(value_node.line, f"position '{value}' is not one of "
                              + ", ".join(POSITIONS))
        self.values[field] = (name, value, node.line)


def widget_names(node):
    class_name = node.attributes.get("class", "")
    name = node.attributes.get("name", "")
    if not class_name or not name:
        raise LayoutError(node.line, "<widget> needs a class and a name")
    no_text(node)
    return class_name, identifier(node.line, "control", name)


def read_layout(data):
    root = read_tree(data)
    if root.name != "ui":
        raise LayoutError(root.line, f"the root element is <{root.name}>, not <ui>")
    no_text(root)
    window, tabstops = None, None
    for child in root.children:
        if child.name == "widget":
            if window:
                raise LayoutError(child.line, "a second top-level <widget>")
            class_name, name = widget_names(child)
            if class_name != "TForm":
                raise LayoutError(child.line,
                                  f"the layout's window is a {class_name}, not a TForm")
            window = Control(child, class_name, name, WINDOW)
        elif child.name == "tabstops":
            no_text(child)
            tabstops = child
        elif child.name in ("class", "customwidgets", "resources", "connections", "author",
                            "comment", "exportmacro"):
            pass  # Designer's own bookkeeping: nothing a window is built from
        else:
            raise LayoutError(child.line, f"unexpected <{child.name}> in <ui>")
    if not window:
        raise LayoutError(root.line, "no <widget> in <ui>")
    if "font" in window.values:
        _, (_, point_size, _), line = window.values["font"]
        if not point_size:
            raise LayoutError(line, "the window's font needs a point size")

    controls = []
    for node in window.children:
        class_name, name = widget_names(node)
        if class_name not in CONTROLS:
            raise LayoutError(node.line, f"no such control class '{class_name}'")
        control = Control(node, class_name, name, CONTROLS[class_name][1])
        if control.children:
            raise LayoutError(control.children[0].line, f"{name}: a control cannot hold controls")
        if any(c.name == name for c in controls) or name == window.name:
            raise LayoutError(node.line, f"two controls are named '{name}'")
        controls.append(control)

    tab_order = []
    for stop in tabstops.children if tabstops else []:
        if stop.name != "tabstop":
            raise LayoutError(stop.line, f"unexpected <{stop.name}> in <tabstops>")
        name = text_of(stop)
        control = next((c for c in controls if c.name == name), None)
        if not control:
            raise LayoutError(stop.line, f"tab stop '{name}' names no control")
        if control.class_name not in ("TButton", "TEdit"):
            raise LayoutError(stop.line,
                              f"tab stop '{name}' is a {control.class_name}, which takes no focus")
        if name in tab_order:
            raise LayoutError(stop.line, f"tab stop '{name}' given twice")
        tab_order.append(name)
    return window, controls, tab_order


# Writing C++.

def cpp_string(text):
    """A narrow string literal holding `text` as UTF-8."""
    out = []
    for ch in text:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ord(ch) < 0x20 or ord(ch) == 0x7F:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def cpp_value(kind, value):
    if kind == "rect":
        return "TLayoutRect{%d, %d, %d, %d}" % value
    if kind == "font":
        family, point_size, bold = value
        return "TLayoutFont{%s, %d, %s}" % (cpp_string(family), point_size,
                                            "true" if bold else "false")
    if kind == "bool":
        return "true" if value else "false"
    if kind == "color":
        return str(value)
    return cpp_string(value)


# The fields of TLayoutControl and TLayout, in their order of declaration:
# designated initializers must follow it.
CONTROL_FIELDS = ("geometry", "font", "text", "accessibleName", "accessibleDescription", "color",
                  "fontColor", "autoSize", "onClick", "onKeyPress")
WINDOW_FIELDS = ("geometry", "windowTitle", "font", "color", "position")


def initializers(control, schema, fields, indent):
    kinds = {field: kind for kind, field in schema.values()}
    return "".join(f"{indent}.{field} = {cpp_value(kinds[field], control.values[field][1])},\n"
                   for field in fields if field in control.values)


def write_source(source, window, controls, tab_order, symbol, form_header):
    form = window.name
    line_file = cpp_string(os.path.abspath(source))
    out = [f"// Written from {os.path.basename(source)} by cmake/compile_layout.py; do not edit.\n",
           f'#include "{form_header}"\n',
           '#include "layout.h"\n\n',
           "#include <string_view>\n#include <type_traits>\n\n"
           "namespace {\n\n"]
    if controls:
        out.append("constexpr TLayoutControl controls[] = {\n")
        for control in controls:
            kind, schema = CONTROLS[control.class_name]
            out.append(f"    {{\n        .kind = TControlClass::{kind},\n"
                       f"        .name = {cpp_string(control.name)},\n")
            out.append(initializers(control, schema, CONTROL_FIELDS, " " * 8))
            out.append("    },\n")
        out.append("};\n\n")
    if tab_order:
        out.append("constexpr std::string_view tabOrder[] = {"
                   + ", ".join(cpp_string(name) for name in tab_order) + "};\n\n")
    out.append("} // namespace\n\n")
    out.append(f"extern const TLayout {symbol};\nconstexpr TLayout {symbol}{{\n"
               f"    .name = {cpp_string(form)},\n")
    out.append(initializers(window, WINDOW, WINDOW_FIELDS, " " * 4))
    if controls:
        out.append("    .controls = controls,\n")
    if tab_order:
        out.append("    .tabOrder = tabOrder,\n")
    out.append("};\n\n")

    # The checks are compiled at the .ui file's lines, so that the compiler's
    # error names the control or handler where the layout gives it.
    out.append(f"template <> struct TLayoutCheck<{form}> {{\n")
    for control in controls:
        out.append(f"#line {control.line} {line_file}\n"
                   f"    static_assert(std::is_same_v<decltype({form}::{control.name}), "
                   f"{control.class_name} *>,\n"
                   f"                  \"{control.name} is a {control.class_name}: {form} needs "
                   f"a field {control.class_name} *{control.name}\");\n")
        for event, handler, line in control.handlers:
            out.append(f"#line {line} {line_file}\n"
                       f"    static_assert(std::is_same_v<decltype(&{form}::{handler}), "
                       f"{EVENTS[event] % form}>,\n"
                       f"                  \"{control.name}.{event}: {form}::{handler} is not "
                       f"a handler of that event\");\n")
    out.append("};\n")
    return "".join(out)


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("layout")
    arguments.add_argument("output")
    arguments.add_argument("--name", required=True, help="the C++ name of the data")
    arguments.add_argument("--form-header", required=True,
                           help="the header that declares the form class")
    options = arguments.parse_args()
    with open(options.layout, "rb") as file:
        data = file.read()
    try:
        window, controls, tab_order = read_layout(data)
    except LayoutError as error:
        print(f"{options.layout}:{error.line}: {error}", file=sys.stderr)
        return 1
    text = write_source(options.layout, window, controls, tab_order, options.name,
                        options.form_header)
    # Written whole or not at all, so a failed run leaves no half source behind.
    folder = os.path.dirname(os.path.abspath(options.output))
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=folder, delete=False) as file:
        file.write(text)
    os.replace(file.name, options.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
