// The Win32 color dialog opens at the color it holds as the system paints
// it: a system color resolved, as the Qt dialog resolves it on its theme.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "application.h"
#include "colordialog.h"
#include "nativecolor.h"

#include <windows.h>

#include <string_view>

namespace {

HHOOK watch = nullptr;
HWND opened = nullptr;
COLORREF firstShown = CLR_INVALID;

// Once the dialog's modal loop runs, its fields are filled: reads the red,
// green and blue fields of the standard dialog, then cancels it.
void CALLBACK ReadAndCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    const auto field = [](int id) { return GetDlgItemInt(opened, id, nullptr, FALSE); };
    firstShown = RGB(field(706), field(707), field(708));
    PostMessageW(opened, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Notes the dialog as it is activated.
LRESULT CALLBACK NoteDialog(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto window = reinterpret_cast<HWND>(wParam);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring_view(name) == L"#32770" && !opened) {
            opened = window;
            SetTimer(nullptr, 0, 50, ReadAndCancel);
        }
    }
    return CallNextHookEx(watch, code, wParam, lParam);
}

} // namespace

TEST_CASE("the dialog opens at a system color as the system paints it; Cancel keeps it") {
    struct Row {
        const char *name;
        TColor color;
        COLORREF shown;
    };
    const Row rows[] = {
        {"button face", clBtnFace, GetSysColor(COLOR_BTNFACE)},
        {"window text", clWindowText, GetSysColor(COLOR_WINDOWTEXT)},
        {"a plain color, blue-green-red", 0x00123456, RGB(0x56, 0x34, 0x12)},
    };
    for (const Row &row : rows) {
        INFO(row.name);
        TColorDialog dialog(TLayoutControl{.kind = TControlClass::ColorDialog, .name = "Dialog"});
        dialog.Color = row.color;
        opened = nullptr;
        firstShown = CLR_INVALID;
        watch = SetWindowsHookExW(WH_CBT, NoteDialog, nullptr, GetCurrentThreadId());
        REQUIRE(watch);
        const bool confirmed = dialog.Execute();
        UnhookWindowsHookEx(watch);
        CHECK_FALSE(confirmed);
        CHECK(firstShown == row.shown);
        CHECK(dialog.Color == row.color);
    }
}

int main(int argc, char **argv) {
    int zero = 0;
    TApplication application(zero, nullptr);
    doctest::Context context(argc, argv);
    return context.run();
}
