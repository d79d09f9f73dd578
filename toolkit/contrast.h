// Whether a text color reads on its background, by WCAG 2's contrast ratio,
// the same on every platform.
#pragma once

#include "colorcode.h"
#include "nativecolor.h"

#include <initializer_list>

// The ratio WCAG 2 (level AA) asks of normal-sized text.
constexpr double kReadableContrast = 4.5;

// WCAG 2's relative luminance of a plain color (0x00BBGGRR; the top byte is
// ignored): 0 for black to 1 for white.
double RelativeLuminance(TColor color);

// The contrast ratio of two plain colors, 1 (alike) to 21 (black on white),
// the same whichever is the text.
double ContrastRatio(TColor text, TColor background);

// The color to draw text of `preferred` on `background`: `preferred` where it
// reaches kReadableContrast, else the first of `fallbacks` that does. When none
// does, the one of them all, `preferred` included, that contrasts most (the
// earlier on a tie), since the most readable text is then the best left.
TColor ReadableColor(TColor preferred, TColor background, std::initializer_list<TColor> fallbacks);

// The color to draw a label's text of `text` in on `background`: `text` where
// it reads, else the theme's link color, else its window text (ReadableColor's
// rule). `resolve` gives the plain color a native value paints on the platform,
// a system color looked up in the theme.
template <class Resolve> TColor ReadableTextColor(TColor text, TColor background, Resolve resolve) {
    return ReadableColor(resolve(text), resolve(background),
                         {resolve(clHotLight), resolve(clWindowText)});
}
