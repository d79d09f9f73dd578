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

The fields written, their order and their C++ types are read from
toolkit/layout.h beside this script on every run; a header that no longer
declares what SCHEMA below writes is refused as "layout.h: what is missing".
"""

import argparse
import os
import re
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Callable
from xml.parsers import expat


class LayoutError(Exception):
    def __init__(self, line, what):
        super().__init__(what)
        self.line = line


class HeaderError(Exception):
    """toolkit/layout.h and SCHEMA disagree: the compiler, not the layout, is out of date."""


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


# Values, as Designer writes them and as C++ is written.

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


def cpp_bool(value):
    return "true" if value else "false"


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    def cpp(self):
        return f"TLayoutRect{{{self.x}, {self.y}, {self.width}, {self.height}}}"


@dataclass(frozen=True)
class Font:
    family: str      # empty: the window's
    point_size: int  # 0: the window's
    bold: bool

    def cpp(self):
        return f"TLayoutFont{{{cpp_string(self.family)}, {self.point_size}, {cpp_bool(self.bold)}}}"


def rect(node):
    no_text(node)
    fields = {}
    for child in node.children:
        if child.name not in ("x", "y", "width", "height") or child.name in fields:
            raise LayoutError(child.line, f"unexpected <{child.name}> in <rect>")
        fields[child.name] = small_integer(child)
    if len(fields) != 4:
        raise LayoutError(node.line, "<rect> needs x, y, width and height")
    return Rect(**fields)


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
    return Font(family, point_size, bold)


@dataclass(frozen=True)
class Element:
    """A value element of Designer's, read into a Python value."""
    shown: str  # its name in a refusal; <string> and <cstring> read alike
    read: Callable[[Node], object]


TEXT = Element("string", text_of)
NUMBER = Element("number", lambda node: integer(node, -2**63, 2**63 - 1))
BOOL = Element("bool", boolean)
RECT = Element("rect", rect)
FONT = Element("font", font)
# The value elements we read, by their tag.
ELEMENTS = {"string": TEXT, "cstring": TEXT, "number": NUMBER, "bool": BOOL, "rect": RECT,
            "font": FONT}


# The schema: what the toolkits build, and how each value reaches toolkit/layout.h.

def no_check(value, line):
    pass


def check_color(value, line):
    if not -2**31 <= value < 2**31:
        raise LayoutError(line, f"'{value}' is out of range")


IDENTIFIER = r"[A-Za-z_][A-Za-z0-9_]*"


def identifier(line, what, name):
    if not re.fullmatch(IDENTIFIER, name):
        raise LayoutError(line, f"{what} '{name}' is not a C++ name")
    return name


POSITIONS = ("poDesigned", "poScreenCenter")


def check_position(value, line):
    if value not in POSITIONS:
        raise LayoutError(line, f"position '{value}' is not one of " + ", ".join(POSITIONS))


@dataclass(frozen=True)
class ValueType:
    """What a property holds: read from one element, checked, written into a field."""
    element: Element
    cpp_type: str  # its field's in toolkit/layout.h
    write: Callable[[object], str]
    check: Callable[[object, int], None] = no_check
    # A handler's parameters, as the form class declares the method it names.
    handler_parameters: str | None = None


TEXT_VALUE = ValueType(TEXT, "std::string_view", cpp_string)
BOOL_VALUE = ValueType(BOOL, "std::optional<bool>", cpp_bool)
RECT_VALUE = ValueType(RECT, "std::optional<TLayoutRect>", Rect.cpp)
FONT_VALUE = ValueType(FONT, "std::optional<TLayoutFont>", Font.cpp)
COLOR_VALUE = ValueType(NUMBER, "std::optional<TColor>", str, check_color)
POSITION_VALUE = ValueType(TEXT, "std::string_view", cpp_string, check_position)


def handler(parameters):
    return ValueType(TEXT, "std::string_view", cpp_string,
                     lambda value, line: identifier(line, "handler", value), parameters)


@dataclass(frozen=True)
class ControlClass:
    name: str        # the .ui file's and the form class field's, "TButton"
    enumerator: str  # of TControlClass
    takes_focus: bool  # may be a tab stop


WINDOW_CLASS = "TForm"
CONTROL_CLASSES = {c.name: c for c in (
    ControlClass("TButton", "Button", True),
    ControlClass("TEdit", "Edit", True),
    ControlClass("TLabel", "Label", False),
    ControlClass("TShape", "Shape", False),
    ControlClass("TColorDialog", "ColorDialog", False),
)}


@dataclass(frozen=True)
class Property:
    name: str  # the .ui file's
    type: ValueType
    field: str  # of TLayout for the window, of TLayoutControl for a control
    classes: tuple  # the classes that take it, WINDOW_CLASS for the window
    # What these classes ask of the value beyond its type, refused at the <property>.
    check: Callable[[object, int], None] = no_check


def check_window_font(value, line):
    if not value.point_size:
        raise LayoutError(line, "the window's font needs a point size")


# The color dialog is never shown in the window: it takes no property.
VISIBLE = (WINDOW_CLASS, "TButton", "TEdit", "TLabel", "TShape")
CONTROLS = VISIBLE[1:]
# Every property the toolkits build, one row each: the value it holds, the field
# it fills, the classes that take it, what they ask of it. A handler is a text
# naming a method of the form.
SCHEMA = (
    Property("geometry", RECT_VALUE, "geometry", VISIBLE),
    Property("windowTitle", TEXT_VALUE, "windowTitle", (WINDOW_CLASS,)),
    # The window's font is what the controls' fall back on: it needs its size.
    Property("font", FONT_VALUE, "font", (WINDOW_CLASS,), check_window_font),
    Property("font", FONT_VALUE, "font", CONTROLS),
    Property("text", TEXT_VALUE, "text", ("TButton", "TEdit", "TLabel")),
    Property("accessibleName", TEXT_VALUE, "accessibleName", CONTROLS),
    Property("accessibleDescription", TEXT_VALUE, "accessibleDescription", CONTROLS),
    Property("color", COLOR_VALUE, "color", (WINDOW_CLASS, "TShape")),
    Property("fontColor", COLOR_VALUE, "fontColor", ("TLabel",)),
    Property("autoSize", BOOL_VALUE, "autoSize", ("TLabel",)),
    Property("position", POSITION_VALUE, "position", (WINDOW_CLASS,)),
    Property("OnClick", handler("TObject *"), "onClick", ("TButton",)),
    Property("OnKeyPress", handler("TObject *, TKey &"), "onKeyPress", ("TEdit",)),
)


def properties_of(class_name):
    return {p.name: p for p in SCHEMA if class_name in p.classes}


@dataclass(frozen=True)
class Own:
    """A field the writer fills from the layout's shape rather than a property."""
    cpp_type: str
    value: Callable[[object], str | None]  # its initializer, from what is written; None: none


@dataclass(frozen=True)
class Struct:
    """A struct of toolkit/layout.h that the compiler writes."""
    name: str
    classes: tuple  # whose properties it holds
    own: dict       # what the writer fills besides them, {field: Own}

    def fields(self):
        """{field: C++ type} of all the compiler may write into it."""
        return {**{name: own.cpp_type for name, own in self.own.items()},
                **{p.field: p.type.cpp_type for p in SCHEMA
                   if any(c in p.classes for c in self.classes)}}

    def own_values(self, written):
        """{field: initializer} of the own fields that `written` gives."""
        values = {name: own.value(written) for name, own in self.own.items()}
        return {name: value for name, value in values.items() if value is not None}


@dataclass
class Layout:
    """What is written: the window, its controls, its tab order."""
    window: object
    controls: list
    tab_order: list


CLASS_ENUM = "TControlClass"
CONTROL_STRUCT = Struct("TLayoutControl", tuple(CONTROL_CLASSES), {
    "kind": Own(CLASS_ENUM,
                lambda control: f"{CLASS_ENUM}::{CONTROL_CLASSES[control.class_name].enumerator}"),
    "name": Own("std::string_view", lambda control: cpp_string(control.name)),
})
# The window points at the arrays written beside it, named as its fields.
WINDOW_STRUCT = Struct("TLayout", (WINDOW_CLASS,), {
    "name": Own("std::string_view", lambda layout: cpp_string(layout.window.name)),
    "controls": Own("std::span<const TLayoutControl>",
                    lambda layout: "controls" if layout.controls else None),
    "tabOrder": Own("std::span<const std::string_view>",
                    lambda layout: "tabOrder" if layout.tab_order else None),
})


# What toolkit/layout.h declares.

def without_comments(code):
    return re.sub(r"//[^\n]*|/\*.*?\*/", " ", code, flags=re.S)


def top_level_split(text, separator):
    """`text` cut at each `separator` outside <>, (), {} and []."""
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch in "<({[":
            depth += 1
        elif ch in ">)}]":
            depth -= 1
        elif ch == separator and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    return parts + [text[start:]]


def cpp_type_text(text):
    return re.sub(r"\s*([<>,*&])\s*", r"\1", " ".join(text.split()))


def struct_fields(path, code, struct):
    """{field: C++ type} of `struct`'s data members, in their order of declaration."""
    found = re.search(r"\bstruct\s+" + struct + r"\s*\{(.*?)\n\};", code, re.S)
    if not found:
        raise HeaderError(f"{path}: no struct {struct}")
    fields = {}
    for statement in found.group(1).split(";"):
        statement = re.sub(r"^\s*(public|protected|private)\s*:", "", statement).strip()
        if not statement or "(" in statement:
            continue  # a member function
        # Cut each declarator's default: "= x" or "{x}".
        declarators = [re.split(r"[={]", part, maxsplit=1)[0].strip()
                       for part in top_level_split(statement, ",")]
        # The type is all before the first declarator's name; it holds for the others.
        first = re.fullmatch(r"(.+?)\s*\b(" + IDENTIFIER + ")", declarators[0], re.S)
        if not first or not all(re.fullmatch(IDENTIFIER, d) for d in declarators[1:]):
            raise HeaderError(f"{path}: cannot read {struct}'s member '{statement}'")
        for name in [first.group(2), *declarators[1:]]:
            fields[name] = cpp_type_text(first.group(1))
    return fields


def enumerators(path, code, enum):
    found = re.search(r"\benum\s+class\s+" + enum + r"\b[^{;]*\{([^}]*)\}", code)
    if not found:
        raise HeaderError(f"{path}: no enum class {enum}")
    return [part.split("=")[0].strip() for part in found.group(1).split(",") if part.strip()]


def read_header(path):
    """{struct: its fields in their order of declaration}, for the structs the compiler
    writes, once toolkit/layout.h is found to declare everything SCHEMA writes."""
    with open(path, encoding="utf-8") as file:
        code = without_comments(file.read())
    order = {}
    for struct in (CONTROL_STRUCT, WINDOW_STRUCT):
        declared = struct_fields(path, code, struct.name)
        for name, cpp_type in struct.fields().items():
            if name not in declared:
                raise HeaderError(f"{path}: {struct.name} has no field '{name}' ({cpp_type})")
            if declared[name] != cpp_type_text(cpp_type):
                raise HeaderError(f"{path}: {struct.name}::{name} is a {declared[name]},"
                                  f" not the {cpp_type} the layout compiler writes")
        order[struct.name] = list(declared)
    known = enumerators(path, code, CLASS_ENUM)
    for control_class in CONTROL_CLASSES.values():
        if control_class.enumerator not in known:
            raise HeaderError(f"{path}: {CLASS_ENUM} has no {control_class.enumerator}"
                              f" for {control_class.name}")
    return order


# Reading the layout.

@dataclass
class Setting:
    property: Property
    value: object
    line: int  # its <property>'s


@dataclass
class Handler:
    event: str  # the property's name, "OnClick"
    name: str
    line: int  # its value element's
    parameters: str


@dataclass
class Widget:
    """The window or a control, with the properties the layout gives it."""
    line: int
    class_name: str
    name: str
    settings: dict = field(default_factory=dict)  # property name: Setting
    handlers: list = field(default_factory=list)

    def read_property(self, node, properties):
        name, value, value_node = property_value(node)
        if name in self.settings:
            raise LayoutError(node.line, f"property '{name}' given twice")
        if name not in properties:
            raise LayoutError(node.line, f"{self.class_name} {self.name} has no property '{name}'")
        wanted = properties[name].type
        if ELEMENTS[value_node.name] is not wanted.element:
            raise LayoutError(value_node.line, f"property '{name}' of {self.name} takes a "
                              f"<{wanted.element.shown}>, not a <{value_node.name}>")
        wanted.check(value, value_node.line)
        properties[name].check(value, node.line)
        if wanted.handler_parameters is not None:
            self.handlers.append(Handler(name, value, value_node.line, wanted.handler_parameters))
        self.settings[name] = Setting(properties[name], value, node.line)


def property_value(node):
    """(name, value, value element) of a <property>."""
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
    element = ELEMENTS.get(value.name)
    if element is None:
        raise LayoutError(value.line,
                          f"property '{name}': value type <{value.name}> is not understood")
    return name, element.read(value), value


def widget_names(node):
    class_name = node.attributes.get("class", "")
    name = node.attributes.get("name", "")
    if not class_name or not name:
        raise LayoutError(node.line, "<widget> needs a class and a name")
    no_text(node)
    return class_name, identifier(node.line, "control", name)


def read_widget(node, class_name, name):
    """The widget and the <widget> elements it holds."""
    widget = Widget(node.line, class_name, name)
    properties = properties_of(class_name)
    held = []
    for child in node.children:
        if child.name == "property":
            widget.read_property(child, properties)
        elif child.name == "widget":
            held.append(child)
        else:
            raise LayoutError(child.line, f"unexpected <{child.name}> in <widget>")
    return widget, held


def read_window(root):
    """The window, its controls' <widget> elements and the <tabstops>, if any."""
    if root.name != "ui":
        raise LayoutError(root.line, f"the root element is <{root.name}>, not <ui>")
    no_text(root)
    window, controls, tabstops = None, [], None
    for child in root.children:
        if child.name == "widget":
            if window:
                raise LayoutError(child.line, "a second top-level <widget>")
            class_name, name = widget_names(child)
            if class_name != WINDOW_CLASS:
                raise LayoutError(child.line,
                                  f"the layout's window is a {class_name}, not a {WINDOW_CLASS}")
            window, controls = read_widget(child, class_name, name)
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
    return window, controls, tabstops


def read_controls(nodes, window):
    controls = []
    for node in nodes:
        class_name, name = widget_names(node)
        if class_name not in CONTROL_CLASSES:
            raise LayoutError(node.line, f"no such control class '{class_name}'")
        control, held = read_widget(node, class_name, name)
        if held:
            raise LayoutError(held[0].line, f"{name}: a control cannot hold controls")
        if any(c.name == name for c in controls) or name == window.name:
            raise LayoutError(node.line, f"two controls are named '{name}'")
        controls.append(control)
    return controls


def read_tab_order(tabstops, controls):
    tab_order = []
    for stop in tabstops.children if tabstops else []:
        if stop.name != "tabstop":
            raise LayoutError(stop.line, f"unexpected <{stop.name}> in <tabstops>")
        name = text_of(stop)
        control = next((c for c in controls if c.name == name), None)
        if not control:
            raise LayoutError(stop.line, f"tab stop '{name}' names no control")
        if not CONTROL_CLASSES[control.class_name].takes_focus:
            raise LayoutError(stop.line,
                              f"tab stop '{name}' is a {control.class_name}, which takes no focus")
        if name in tab_order:
            raise LayoutError(stop.line, f"tab stop '{name}' given twice")
        tab_order.append(name)
    return tab_order


def read_layout(data):
    window, nodes, tabstops = read_window(read_tree(data))
    controls = read_controls(nodes, window)
    return Layout(window, controls, read_tab_order(tabstops, controls))


# Writing the layout.

def initializers(widget, own, order, indent):
    """The designated initializers of `widget`'s fields, `own` first, in `order`."""
    values = dict(own)
    for setting in widget.settings.values():
        values[setting.property.field] = setting.property.type.write(setting.value)
    return "".join(f"{indent}.{name} = {values[name]},\n" for name in order if name in values)


def write_source(source, field_order, layout, symbol, form_header):
    window, controls, tab_order = layout.window, layout.controls, layout.tab_order
    form = window.name
    line_file = cpp_string(os.path.abspath(source))
    out = [f"// Written from {os.path.basename(source)} by cmake/compile_layout.py; do not edit.\n",
           f'#include "{form_header}"\n',
           '#include "layout.h"\n\n',
           "#include <string_view>\n#include <type_traits>\n\n"
           "namespace {\n\n"]
    if controls:
        out.append(f"constexpr {CONTROL_STRUCT.name} controls[] = {{\n")
        for control in controls:
            out.append("    {\n" + initializers(control, CONTROL_STRUCT.own_values(control),
                                                field_order[CONTROL_STRUCT.name], " " * 8)
                       + "    },\n")
        out.append("};\n\n")
    if tab_order:
        out.append("constexpr std::string_view tabOrder[] = {"
                   + ", ".join(cpp_string(name) for name in tab_order) + "};\n\n")
    out.append("} // namespace\n\n")
    out.append(f"extern const {WINDOW_STRUCT.name} {symbol};\n"
               f"constexpr {WINDOW_STRUCT.name} {symbol}{{\n"
               + initializers(window, WINDOW_STRUCT.own_values(layout),
                              field_order[WINDOW_STRUCT.name], " " * 4) + "};\n\n")

    # The checks are compiled at the .ui file's lines, so that the compiler's
    # error names the control or handler where the layout gives it.
    out.append(f"template <> struct TLayoutCheck<{form}> {{\n")
    for control in controls:
        out.append(f"#line {control.line} {line_file}\n"
                   f"    static_assert(std::is_same_v<decltype({form}::{control.name}), "
                   f"{control.class_name} *>,\n"
                   f"                  \"{control.name} is a {control.class_name}: {form} needs "
                   f"a field {control.class_name} *{control.name}\");\n")
        for h in control.handlers:
            out.append(f"#line {h.line} {line_file}\n"
                       f"    static_assert(std::is_same_v<decltype(&{form}::{h.name}), "
                       f"void ({form}::*)({h.parameters})>,\n"
                       f"                  \"{control.name}.{h.event}: {form}::{h.name} is not "
                       f"a handler of that event\");\n")
    out.append("};\n")
    return "".join(out)


HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "toolkit", "layout.h")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    arguments.add_argument("layout")
    arguments.add_argument("output")
    arguments.add_argument("--name", required=True, help="the C++ name of the data")
    arguments.add_argument("--form-header", required=True,
                           help="the header that declares the form class")
    options = arguments.parse_args()
    try:
        field_order = read_header(os.path.normpath(HEADER))
    except HeaderError as error:
        print(error, file=sys.stderr)
        return 1
    with open(options.layout, "rb") as file:
        data = file.read()
    try:
        layout = read_layout(data)
    except LayoutError as error:
        print(f"{options.layout}:{error.line}: {error}", file=sys.stderr)
        return 1
    text = write_source(options.layout, field_order, layout, options.name, options.form_header)
    # Written whole or not at all, so a failed run leaves no half source behind.
    folder = os.path.dirname(os.path.abspath(options.output))
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=folder, delete=False) as file:
        file.write(text)
    os.replace(file.name, options.output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
