// A window's layout as Qt Designer writes it (a .ui file), read into plain data
// that each platform's toolkit turns into its own controls. Only what our
// layouts use is understood; anything else is an error, never silently dropped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct TLayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const TLayoutRect &) const = default;
};

struct TLayoutFont {
    std::string family; // UTF-8
    int pointSize = 0;  // 0: not given
    bool bold = false;
    bool operator==(const TLayoutFont &) const = default;
};

// <string> and <cstring> are both text (UTF-8); <number> an integer; <bool>.
using TLayoutValue = std::variant<std::string, std::int64_t, bool, TLayoutRect, TLayoutFont>;

struct TLayoutProperty {
    std::string name;
    TLayoutValue value;
};

struct TLayoutControl {
    std::string className; // "TButton"
    std::string name;      // "btnClose"
    std::vector<TLayoutProperty> properties; // in file order
    std::vector<TLayoutControl> children;    // in file order: the order of creation

    // The property called `name`, or nullptr.
    const TLayoutValue *Find(std::string_view name) const;
};

struct TLayout {
    TLayoutControl form;              // the window itself
    std::vector<std::string> tabOrder; // control names, first to last
};

class ELayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the text of a .ui file. Throws ELayoutError, naming the line, on
// malformed XML or on any element or property type it does not understand.
TLayout ReadLayout(std::string_view ui);
