/*
 * Plays Windows and its user for the tests: sends characters straight to a field, empties the
 * message queue, and finds controls and open dialogs.
 */
#include "testform.h"

void Type(TEdit *edit, std::initializer_list<wchar_t> units) {
    for (wchar_t unit : units)
        SendMessageW(edit->Handle(), WM_CHAR, unit, 1);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

RECT ClientRectOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Both corners are mapped, as two points.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        // Ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}
