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

// What fits in the work area of the monitor of `owner`, in the message font at
// its density.
TMessageLimits MonitorLimits(HWND owner) {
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
    const int narrow = Widest(screen, kWidestNarrow), wide = Widest(screen, kWidestWide);
    TEXTMETRICW text{};
    GetTextMetricsW(screen, &text);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    return BoxLimits(area.right - area.left - scaled(kBoxMargins), scaled(kWrapWidth),
                     area.bottom - area.top - scaled(kBoxHeight), narrow, wide, text.tmHeight);
}

} // namespace

void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message) {
    const std::wstring text = Widen(ErrorBoxText(message, MonitorLimits(owner)));
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONSTOP | MB_OK);
}
