// What screen readers are told of the toolkit's own controls.
#pragma once

#include "colors.h"

class TShape;

// Makes the swatch known to screen readers as a picture whose value and
// description are its code, and whose text, which a reviewing reader reads,
// is its name and its code.
void InstallAccessibility();

// Tells screen readers that the swatch, which held `before`, holds another
// color: its text and description follow it, and a listener whose focus is
// on another control hears the swatch's name and new code.
void TellColorChanged(TShape *swatch, TColor before);
