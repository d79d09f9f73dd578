// The baselines of the Windows start-up benchmark. As it stands: the least a
// Win32 program does to show a window, one class, one procedure, an empty
// client area. Built with -DFLOOR, the Win32 floor, the least a window of
// standard controls costs: linked with the program's own manifest (common
// controls 6, per-monitor density), it holds a button, an edit and a label in
// the layout's font, and nothing else.
#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

#ifdef FLOOR
void Control(HWND parent, const wchar_t *windowClass, const wchar_t *text, DWORD style,
             DWORD exStyle, RECT at, HFONT font) {
    HWND control =
        CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                        at.right, at.bottom, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}
#endif

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"baseline";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"baseline", L"baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 317, 241, nullptr, nullptr, instance, nullptr);
#ifdef FLOOR
    // The layout's window font: 12 pixels at 96 dpi. Positions and sizes are the layout's.
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
    Control(window, L"BUTTON", L"色の選択", WS_TABSTOP | BS_PUSHBUTTON, 0, {152, 48, 75, 25}, font);
    Control(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, {72, 136, 65, 20},
            font);
    Control(window, L"STATIC", L"HTML等の色指定の場合は", SS_LEFT, 0, {40, 168, 138, 12}, font);
#endif
    ShowWindow(window, show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
