#include "layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void CheckTabOrder(const TLayout &layout) {
    for (std::string_view name : layout.tabOrder)
        if (std::none_of(layout.controls.begin(), layout.controls.end(), [&](const auto &control) {
                return control.name == name && control.kind != TControlClass::ColorDialog;
            }))
            throw std::logic_error("tab stop " + std::string(name) + " names no control");
}
