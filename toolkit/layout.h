// A window's layout as plain constant data, from which each platform's toolkit
// builds its window. The build writes it from the window's Designer .ui file
// (cmake/compile_layout.py), refusing there whatever these types cannot say, so
// nothing is read or checked when the program starts.
#pragma once

#include "colorcode.h"

#include <optional>
#include <span>
#include <string_view>

enum class TControlClass { Button, Edit, Label, Shape, ColorDialog };

struct TLayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TLayoutRect &) const = default;
};

struct TLayoutFont {
    std::string_view family; // UTF-8; empty: the window's
    int pointSize = 0;       // 0: the window's
    bool bold = false;
    bool operator==(const TLayoutFont &) const = default;
};

// One control. A value the layout does not give is left empty, and the
// control keeps its own default; texts are UTF-8.
struct TLayoutControl {
    TControlClass kind = TControlClass::Button;
    std::string_view name;               // its field's, "btnClose"
    std::optional<TLayoutRect> geometry; // in client pixels at 96 dpi
    std::optional<TLayoutFont> font;     // none: the window's
    std::string_view text;               // buttons, labels and fields
    std::string_view accessibleName, accessibleDescription;
    std::optional<TColor> color;     // the swatch's
    std::optional<TColor> fontColor; // a label's
    std::optional<bool> autoSize;    // a label's: sized to its text
    std::string_view onClick;        // a button's handler, by name
    std::string_view onKeyPress;     // a field's handler, by name
};

// The window. The data it points to is constant and outlives every window
// built from it.
struct TLayout {
    std::string_view name;               // the form class, "TfrmMain"
    std::optional<TLayoutRect> geometry; // its size is the window's outer size
    std::string_view windowTitle;
    std::optional<TLayoutFont> font; // with a point size
    std::optional<TColor> color;
    std::string_view position;                  // "poScreenCenter", or "poDesigned"
    std::span<const TLayoutControl> controls;   // in their order of creation
    std::span<const std::string_view> tabOrder; // buttons and fields, first to last
};

// Throws std::logic_error for a tab stop of `layout` that names none of its
// controls with a window (a color dialog has none), before a form makes any
// window from it.
void CheckTabOrder(const TLayout &layout);
