#include "window.h"

#include "text.h"

#include <stdexcept>

void RegisterWindowClass(const wchar_t *name, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window classes");
}

// The layout's point sizes are at 72 points to the inch: 9 points are the
// 12-pixel character height at 96 dpi.
HFONT MakeFont(const TLayoutFont &font, const TLayoutFont &base, unsigned dpi) {
    LOGFONTW face{};
    face.lfHeight =
        -MulDiv(font.pointSize > 0 ? font.pointSize : base.pointSize, static_cast<int>(dpi), 72);
    face.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    face.lfCharSet = SHIFTJIS_CHARSET; // Windows substitutes a face of that set where it is missing
    face.lfOutPrecision = OUT_DEFAULT_PRECIS;
    face.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    face.lfQuality = DEFAULT_QUALITY;
    face.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring family = Widen(font.family.empty() ? base.family : font.family);
    family.copy(face.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&face);
}

LRESULT Reflect(HWND parent, HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!child || GetParent(child) != parent)
        return 0;
    return SendMessageW(child, kReflected + message, wParam, lParam);
}
