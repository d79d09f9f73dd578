#include "errorbox.h"

#include "application.h"
#include "dpi.h"
#include "events.h"
#include "gdi.h"
#include "message.h"
#include "text.h"

#include <windows.h>

namespace {

// Wine's box, measured at 96 dpi: as wide as its longest unbroken line plus
// 74 pixels of icon, margins and frame; other text wrapped at 264 pixels, and
// 94 pixels taller than its lines.
constexpr int kBoxMargins = 74, kWrapWidth = 264, kBoxHeight = 94;

// What fits on the monitor of `owner`, in the message font at its density.
TMessageLimits MonitorLimits(HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &area = monitor.rcMonitor;
    const HDC screen = GetDC(nullptr);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
    const int dpi = owner ? static_cast<int>(WindowDpi(owner)) : systemDpi;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, systemDpi);
    const TGdiObject font(CreateFontIndirectW(&metrics.lfMessageFont));
    const HGDIOBJ old = SelectObject(screen, font.get());
    SIZE narrow{}, wide{};
    GetTextExtentPoint32W(screen, L"W", 1, &narrow);
    GetTextExtentPoint32W(screen, L"\uFF37", 1, &wide); // a full-width W
    TEXTMETRICW text{};
    GetTextMetricsW(screen, &text);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    const auto scaled = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    return BoxLimits(area.right - area.left - scaled(kBoxMargins), scaled(kWrapWidth),
                     area.bottom - area.top - scaled(kBoxHeight), narrow.cx, wide.cx,
                     text.tmHeight);
}

} // namespace

void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message) {
    const std::wstring text = Widen(ErrorBoxText(message, MonitorLimits(owner)));
    MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONSTOP | MB_OK);
}

void ShowHandlerFailure(const std::string &message) {
    Application->HandleException(message);
}
