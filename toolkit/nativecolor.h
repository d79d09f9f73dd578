// Native color values, the layout's: 0x00BBGGRR, or, with the top bit set, a
// system color named by the index in the low byte.
#pragma once

#include "colorcode.h"

#include <cstdint>

constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
constexpr TColor clHotLight = static_cast<TColor>(0xFF00001Au); // links
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

// Whether `color` names a system color rather than painting its own value.
constexpr bool IsSystemColor(TColor color) {
    return (static_cast<std::uint32_t>(color) & 0x80000000u) != 0;
}

// The system color index of a value IsSystemColor names.
constexpr int SystemColorIndex(TColor color) {
    return static_cast<int>(static_cast<std::uint32_t>(color) & 0xFFu);
}

// The 0x00BBGGRR a plain value paints: its low 24 bits.
constexpr std::uint32_t PlainColor(TColor color) {
    return static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
}
