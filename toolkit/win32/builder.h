// Win32 controls made from a layout's plain data.
#pragma once

#include "controls.h"
#include "handle.h"
#include "layout.h"

#include <memory>
#include <span>
#include <vector>

struct TComponents {
    std::vector<std::unique_ptr<TComponent>> all; // in the layout's order of creation
    std::vector<TControl *> windows;              // those of them that have a window
};

// A new component of each of the layout's classes with the layout's values;
// each control makes its child window under `parent`, with command ids from
// `firstId` on. The form sizes, places and sets their fonts for its density.
TComponents CreateComponents(std::span<const TLayoutControl> controls, TWindowHandle parent,
                             int firstId);
