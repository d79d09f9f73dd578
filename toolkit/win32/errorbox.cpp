#include "errorbox.h"

#include "dpi.h"
#include "gdi.h"
#include "message.h"
#include "text.h"

#include <windows.h>

#include <algorithm>

namespace {

// Wine's box, measured at 96 dpi: as wide as its longest unbroken line plus
// 74 pixels of icon, margins and frame; other text wrapped at 264 pixels, and
// 94 pixels taller than its lines. It is centred in the monitor's work area.
constexpr int kBoxMargins = 74, kWrapWidth = 264, kBoxHeight = 94;

// The widest of `characters` in the font selected into `dc`.
int Widest(HDC dc, const char16_t *characters) {
    int widest = 0;
    for (; *characters; ++characters) {
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t *>(characters), 1, &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    return widest;
}

} // namespace

// The message cut where the widest characters of the message font, at the
// owner's density, would leave the work area of its monitor, and then as long
// as the box, laid out as Wine lays it out, stays in it.
void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcWork;
    const HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    const int dpi = owner ? static_cast<int>(WindowDpi(owner)) : systemDpi;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi);
    const TGdiObject font(CreateFontIndirectW(&metrics.lfMessageFont));
    const HGDIOBJ old = SelectObject(screen, font.get());
    TEXTMETRICW text{};
    GetTextMetricsW(screen, &text);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    const int widest = area.right - area.left - scaled(kBoxMargins);
    const int height = area.bottom - area.top - scaled(kBoxHeight);
    const TMessageLimits estimate =
        BoxLimits(widest, scaled(kWrapWidth), height, Widest(screen, kWidestNarrow),
                  Widest(screen, kWidestWide), text.tmHeight);
    const auto fits = [&](std::string_view utf8) {
        const std::wstring wide = Widen(utf8);
        RECT drawn{0, 0, scaled(kWrapWidth), 0};
        DrawTextW(screen, wide.c_str(), -1, &drawn,
                  DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        return drawn.right <= widest && drawn.bottom <= height;
    };
    const std::wstring shown = Widen(FittedErrorBoxText(message, estimate, fits));
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    MessageBoxW(owner, shown.c_str(), title.c_str(), MB_ICONSTOP | MB_OK);
}
