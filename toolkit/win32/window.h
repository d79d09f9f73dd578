// What every window of the program is made with: its class, its font from the
// layout, and the notifications a form passes back to the control they concern.
#pragma once

#include "layout.h"

#include <windows.h>

// Registers the window class `name` of this program, drawn by `procedure` with
// the arrow cursor, unless it is registered already. Throws std::runtime_error
// when Windows refuses.
void RegisterWindowClass(const wchar_t *name, WNDPROC procedure);

// The layout's font at `dpi`; what it does not give is `base`'s.
HFONT MakeFont(const TLayoutFont &font, const TLayoutFont &base, unsigned dpi);

// A notification a child sends its parent (WM_COMMAND, WM_CTLCOLORSTATIC)
// comes back to the child as kReflected + the message, the numbering of ATL's
// and MFC's reflected messages, clear of the standard controls' own.
constexpr UINT kReflected = WM_USER + 0x1C00;

// Sends `message` back to `child`, the window it concerns, if it is a child of
// `parent`; what the child answers, else 0. `lParam` is the message's own, or
// what the child needs of its parent where the message only named the child.
LRESULT Reflect(HWND parent, HWND child, UINT message, WPARAM wParam, LPARAM lParam);
