// Native color values (0x00BBGGRR, or a system color reference) on Qt's palette.
#pragma once

#include "colorcode.h"

#include <QColor>
#include <QPalette>

constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

// A value with the top bit set names a system color by its low byte, resolved
// against `palette`; any other value paints its low 24 bits.
QColor ToQColor(TColor color, const QPalette &palette);

// The plain color value of `color`, top byte 0.
TColor FromQColor(const QColor &color);
