// The standard color dialog as a component of its form: it keeps the color
// last confirmed in it and its 16 custom colors from one run to the next, for
// as long as the program runs; nothing is saved.
#pragma once

#include "colors.h"
#include "controls.h"
#include "placement.h" // PlaceDialog, the rule it opens by

#include <array>

class TColorDialog : public TComponent {
public:
    using TComponent::TComponent;

    // Runs the dialog modally, owned by the active window and starting at
    // Color. True when the user confirmed, and then Color is the chosen plain
    // color. False, changing nothing, when cancelled or when it cannot be shown.
    // Throws std::runtime_error, changing nothing, when Windows' dialog library
    // comdlg32.dll cannot be loaded, so that the user is told why.
    bool Execute();

    TColor Color = clBlack;

private:
    std::array<unsigned long, 16> customColors_{
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
        0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
};
