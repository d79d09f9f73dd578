// Native color values on Qt's palette.
#pragma once

#include "nativecolor.h"

#include <QColor>
#include <QPalette>

// A value with the top bit set names a system color by its low byte, resolved
// against `palette`; any other value paints its low 24 bits.
QColor ToQColor(TColor color, const QPalette &palette);

// The plain color value of `color`, top byte 0.
TColor FromQColor(const QColor &color);
