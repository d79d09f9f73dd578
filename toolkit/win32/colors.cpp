/*
 * Converts between the toolkit's colors and COLORREFs, asking Windows for system colors at each
 * call, so a result kept across a scheme change goes stale.
 */
#include "colors.h"

#include "contrast.h"

#include <windows.h>

unsigned long ToColorRef(TColor color) {
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    return PlainColor(color);
}

TColor FromColorRef(unsigned long colorRef) {
    return static_cast<TColor>(PlainColor(static_cast<TColor>(colorRef)));
}

unsigned long ReadableTextColorRef(TColor text, TColor background) {
    return ToColorRef(ReadableTextColor(
        text, background, [](TColor color) { return FromColorRef(ToColorRef(color)); }));
}
