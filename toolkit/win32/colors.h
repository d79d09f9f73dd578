// Native color values as GDI paints them.
#pragma once

#include "nativecolor.h"

// The COLORREF GDI paints for `color`: a value with the top bit set is the
// system color of its low byte (GetSysColor); any other paints its low 24 bits.
unsigned long ToColorRef(TColor color);

// The plain color value of a COLORREF, top byte 0.
TColor FromColorRef(unsigned long colorRef);

// The COLORREF of ReadableTextColor's choice for a label's text of `text` on
// `background`, on the system's colors. Decided by the colors themselves,
// since not every system says when its high-contrast scheme is on.
unsigned long ReadableTextColorRef(TColor text, TColor background);
