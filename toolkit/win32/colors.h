// Native color values as GDI paints them.
#pragma once

#include "nativecolor.h"

// The COLORREF GDI paints for `color`: a value with the top bit set is the
// system color of its low byte (GetSysColor); any other paints its low 24 bits.
unsigned long ToColorRef(TColor color);

// The COLORREF to draw a label's text of `text` on `background`: `text` where
// it reads (4.5 : 1), else the system's link color (COLOR_HOTLIGHT), else its
// window text color, whichever first reads. Decided by the colors themselves,
// since not every system says when its high-contrast scheme is on.
unsigned long ReadableTextColor(TColor text, TColor background);
