#include "colors.h"

#include "contrast.h"

#include <windows.h>

unsigned long ToColorRef(TColor color) {
    if (IsSystemColor(color))
        return GetSysColor(SystemColorIndex(color));
    return PlainColor(color);
}

unsigned long ReadableTextColor(TColor text, TColor background) {
    const auto plain = [](unsigned long colorRef) { return static_cast<TColor>(colorRef); };
    return static_cast<unsigned long>(
        ReadableColor(plain(ToColorRef(text)), plain(ToColorRef(background)),
                      {plain(GetSysColor(COLOR_HOTLIGHT)), plain(GetSysColor(COLOR_WINDOWTEXT))}));
}
