// Looks into the windows of another program under Wine and acts as an input
// method would, for the Wine tests. Prints UTF-8 on stdout; exits 1 with a
// message on stderr when what it is asked about is not there.
//
//   rect CAPTION        outer, then client area: "X Y WIDTH HEIGHT" on screen
//   screen              "WIDTH HEIGHT DPI", then the work area "X Y WIDTH HEIGHT"
//   face NAME           "FACE|FAMILY|CHARSET" for NAME, height 12, SHIFTJIS_CHARSET
//   text CAPTION CLASS  text of the first child window of that class
//   focus               class and text of the focused control
//   keys CAPTION BOX    at once, for the key table: "box" while a dialog captioned BOX
//                       stands, else the focused control's class and text; then
//                       the text of the first Edit in window CAPTION
//   box CAPTION         a message box: its text, buttons, icon, owner
//   boxrect CAPTION     a message box's outer "X Y WIDTH HEIGHT" on screen
//   control CAPTION ID  a dialog control: "X Y WIDTH HEIGHT VISIBLE TEXT"
//   chars TEXT          posts TEXT as WM_CHAR to the focused control
//   version EXE         file version and description resources
//   roletext ROLE       the system's name of an MSAA role
//   accessible CAPTION  what MSAA tells of the window and each child (OBJID_CLIENT):
//                       "CLASS|NAME|ROLE|VALUE|DESCRIPTION|SHORTCUT", "-" for none
#include <windows.h>

#include <colordlg.h>
#include <oleacc.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring &text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

// Raw bytes to stdout, so no console code page gets in the way.
void Print(const std::wstring &line) {
    const std::string bytes = Utf8(line) + "\n";
    DWORD written;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written,
              nullptr);
}

[[noreturn]] void Fail(const std::wstring &why) {
    const std::string bytes = "wintool: " + Utf8(why) + "\n";
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
    ExitProcess(1);
}

std::wstring WindowText(HWND window) {
    // WM_GETTEXT rather than GetWindowTextW: it also reads other processes' controls.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(length + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, length + 1, LPARAM(text.data()));
    text.resize(copied);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256];
    const int length = GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

HWND TopLevel(const wchar_t *caption) {
    HWND window = FindWindowW(nullptr, caption);
    if (!window)
        Fail(std::wstring(L"no window captioned '") + caption + L"'");
    return window;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND> *>(list)->push_back(child);
            return TRUE;
        },
        LPARAM(&found));
    return found;
}

std::wstring RectText(const RECT &r) {
    return std::to_wstring(r.left) + L" " + std::to_wstring(r.top) + L" " +
           std::to_wstring(r.right - r.left) + L" " + std::to_wstring(r.bottom - r.top);
}

HWND FocusedControl() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND foreground = GetForegroundWindow();
    if (!foreground || !GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) ||
        !info.hwndFocus)
        Fail(L"no focused control");
    return info.hwndFocus;
}

std::wstring VersionString(const std::vector<BYTE> &block, const wchar_t *name) {
    struct Translation {
        WORD language, codePage;
    } * translations;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translations), &size) ||
        size < sizeof *translations)
        Fail(L"no translation table in the version resource");
    wchar_t path[128];
    swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
             translations->codePage, name);
    wchar_t *value;
    if (!VerQueryValueW(block.data(), path, reinterpret_cast<void **>(&value), &size) || !size)
        return L"(none)";
    return std::wstring(value, wcsnlen(value, size));
}

int Version(const wchar_t *file) {
    DWORD ignored;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (!size)
        Fail(std::wstring(L"no version resource in ") + file);
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(file, 0, size, block.data()))
        Fail(L"GetFileVersionInfoW failed");
    VS_FIXEDFILEINFO *fixed;
    UINT fixedSize;
    if (!VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &fixedSize))
        Fail(L"no fixed file info");
    auto dotted = [](DWORD ms, DWORD ls) {
        return std::to_wstring(HIWORD(ms)) + L"." + std::to_wstring(LOWORD(ms)) + L"." +
               std::to_wstring(HIWORD(ls)) + L"." + std::to_wstring(LOWORD(ls));
    };
    Print(L"fixed file version=" + dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    Print(L"fixed product version=" + dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    for (const wchar_t *name : {L"FileVersion", L"ProductVersion", L"FileDescription"})
        Print(std::wstring(name) + L"=" + VersionString(block, name));
    return 0;
}

int MessageBoxReport(const wchar_t *caption) {
    // By class too: the application's own window may share the caption.
    HWND box = FindWindowW(L"#32770", caption);
    if (!box)
        Fail(std::wstring(L"no dialog captioned '") + caption + L"'");
    // The ids a system message box gives its text and its icon.
    HWND text = GetDlgItem(box, 0xFFFF);
    Print(L"text=" + (text ? WindowText(text) : L"(none)"));
    std::wstring buttons;
    for (HWND child : Children(box))
        if (ClassOf(child) == L"Button" && IsWindowVisible(child))
            buttons += (buttons.empty() ? L"" : L",") + WindowText(child);
    Print(L"buttons=" + buttons);
    HWND icon = GetDlgItem(box, 0x0440);
    Print(
        std::wstring(L"icon=") +
        (icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0) ? L"yes" : L"no"));
    HWND owner = GetWindow(box, GW_OWNER);
    Print(L"owner=" + (owner ? WindowText(owner) : L"(none)"));
    return 0;
}

// One line of what a screen reader hears of `window`, as Narrator and NVDA ask.
std::wstring AccessibleLine(HWND window) {
    IAccessible *object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(
        window, DWORD(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void **>(&object));
    if (FAILED(found) || !object)
        Fail(L"no IAccessible for a " + ClassOf(window));
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    auto text = [&](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR *)) {
        BSTR value = nullptr;
        std::wstring out = L"-";
        if (SUCCEEDED((object->*get)(self, &value)) && value) {
            out = value;
            SysFreeString(value);
        }
        return out;
    };
    std::wstring role = L"-";
    VARIANT roleValue;
    VariantInit(&roleValue);
    if (SUCCEEDED(object->get_accRole(self, &roleValue)) && roleValue.vt == VT_I4) {
        wchar_t name[128];
        role = GetRoleTextW(roleValue.lVal, name, 128) ? name : std::to_wstring(roleValue.lVal);
    }
    const std::wstring line = ClassOf(window) + L"|" + text(&IAccessible::get_accName) + L"|" +
                              role + L"|" + text(&IAccessible::get_accValue) + L"|" +
                              text(&IAccessible::get_accDescription) + L"|" +
                              text(&IAccessible::get_accKeyboardShortcut);
    object->Release();
    return line;
}

} // namespace

int wmain(int argc, wchar_t **argv) {
    // What it reports is in the screen's own pixels and dots per inch: a
    // program unaware of the density is shown 96 dpi and coordinates scaled
    // to it where Wine scales such programs (Wine 10 does). Wine 8 knows no
    // second per-monitor awareness, and has every program aware already.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) &&
        !SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) &&
        GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()) !=
            DPI_AWARENESS_PER_MONITOR_AWARE)
        Fail(L"cannot become aware of each monitor's density");
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"rect" && argc == 3) {
        HWND window = TopLevel(argv[2]);
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT *>(&client), 2);
        Print(RectText(outer));
        Print(RectText(client));
        return 0;
    }
    if (command == L"screen" && argc == 2) {
        HDC screen = GetDC(nullptr);
        Print(std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) + L" " +
              std::to_wstring(GetSystemMetrics(SM_CYSCREEN)) + L" " +
              std::to_wstring(GetDeviceCaps(screen, LOGPIXELSY)));
        ReleaseDC(nullptr, screen);
        RECT work;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        Print(RectText(work));
        return 0;
    }
    if (command == L"face" && argc == 3) {
        HDC screen = GetDC(nullptr);
        HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, argv[2]);
        HGDIOBJ old = SelectObject(screen, font);
        wchar_t face[LF_FACESIZE];
        const int length = GetTextFaceW(screen, LF_FACESIZE, face);
        // The family of the font file behind the name: a substitute shows here.
        std::vector<BYTE> outline(GetOutlineTextMetricsW(screen, 0, nullptr));
        auto *metrics = reinterpret_cast<OUTLINETEXTMETRICW *>(outline.data());
        std::wstring family = L"(no outline font)";
        if (!outline.empty() && GetOutlineTextMetricsW(screen, UINT(outline.size()), metrics))
            family = reinterpret_cast<const wchar_t *>(
                outline.data() + reinterpret_cast<std::uintptr_t>(metrics->otmpFamilyName));
        const int charset = GetTextCharset(screen);
        SelectObject(screen, old);
        DeleteObject(font);
        ReleaseDC(nullptr, screen);
        Print(std::wstring(face, length > 0 ? length - 1 : 0) + L"|" + family + L"|" +
              std::to_wstring(charset));
        return 0;
    }
    if (command == L"text" && argc == 4) {
        for (HWND child : Children(TopLevel(argv[2])))
            if (ClassOf(child) == argv[3]) {
                Print(WindowText(child));
                return 0;
            }
        Fail(std::wstring(L"no ") + argv[3] + L" in '" + argv[2] + L"'");
    }
    if (command == L"focus" && argc == 2) {
        HWND focus = FocusedControl();
        Print(ClassOf(focus) + L" " + WindowText(focus));
        return 0;
    }
    if (command == L"keys" && argc == 4) {
        if (FindWindowW(L"#32770", argv[3])) {
            Print(L"box");
        } else {
            HWND focus = FocusedControl();
            Print(ClassOf(focus) + L" " + WindowText(focus));
        }
        for (HWND child : Children(TopLevel(argv[2])))
            if (ClassOf(child) == L"Edit") {
                Print(WindowText(child));
                return 0;
            }
        Fail(std::wstring(L"no Edit in '") + argv[2] + L"'");
    }
    if (command == L"box" && argc == 3)
        return MessageBoxReport(argv[2]);
    if (command == L"boxrect" && argc == 3) {
        HWND box = FindWindowW(L"#32770", argv[2]);
        if (!box)
            Fail(std::wstring(L"no dialog captioned '") + argv[2] + L"'");
        RECT outer;
        GetWindowRect(box, &outer);
        Print(RectText(outer));
        return 0;
    }
    if (command == L"control" && argc == 4) {
        HWND dialog = FindWindowW(L"#32770", argv[2]);
        HWND control = GetDlgItem(dialog ? dialog : TopLevel(argv[2]), _wtoi(argv[3]));
        if (!control)
            Fail(std::wstring(L"no control ") + argv[3] + L" in '" + argv[2] + L"'");
        RECT r;
        GetWindowRect(control, &r);
        Print(RectText(r) + (IsWindowVisible(control) ? L" 1 " : L" 0 ") + WindowText(control));
        return 0;
    }
    if (command == L"chars" && argc == 3) {
        HWND focus = FocusedControl();
        // What an input method's commit sends: one WM_CHAR per UTF-16 unit.
        for (const wchar_t *c = argv[2]; *c; ++c)
            PostMessageW(focus, WM_CHAR, WPARAM(*c), 1);
        return 0;
    }
    if (command == L"version" && argc == 3)
        return Version(argv[2]);
    if (command == L"roletext" && argc == 3) {
        wchar_t name[128];
        if (!GetRoleTextW(DWORD(_wtoi(argv[2])), name, 128))
            Fail(std::wstring(L"no text for role ") + argv[2]);
        Print(name);
        return 0;
    }
    if (command == L"accessible" && argc == 3) {
        CoInitialize(nullptr);
        HWND window = TopLevel(argv[2]);
        Print(AccessibleLine(window));
        for (HWND child : Children(window))
            Print(AccessibleLine(child));
        CoUninitialize();
        return 0;
    }
    Fail(L"usage: wintool rect|screen|face|text|focus|keys|box|boxrect|control|chars|version|"
         L"roletext|accessible ...");
}
