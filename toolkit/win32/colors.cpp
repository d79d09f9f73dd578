#include "colors.h"

#include <windows.h>

unsigned long ToColorRef(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u)
        return GetSysColor(static_cast<int>(value & 0xFFu));
    return value & 0x00FFFFFFu;
}
