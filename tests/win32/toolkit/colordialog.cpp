// The color dialog: its first color, its place, OK and Cancel.
#include "testform.h"

#include "nativecolor.h"
#include "placement.h"

TEST_SUITE_BEGIN("colordialog");

namespace {

// The user's side of the color dialog, played from a timer that its modal loop
// dispatches: what the dialog shows, and which button is pressed.
struct TDialogUser {
    int button = IDOK;
    bool found = false;
    RECT outer{};
    // -1 marks a field not yet read; the dialog's own values run from 0 to 255.
    int red = -1, green = -1, blue = -1;
    HMONITOR monitor = nullptr;
};
// A timer callback gets no pointer of its own, so RunDialog leaves the current user here before it
// starts the timer.
TDialogUser *dialogUser = nullptr;

void CALLBACK PlayUser(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    // The timer fires every 100 ms, so a tick that comes before the dialog is visible just waits
    // for the next one.
    if (!dialog)
        return;
    // Stopped as soon as the dialog is found, so that one user answers one dialog.
    KillTimer(nullptr, timer);
    TDialogUser &user = *dialogUser;
    user.found = true;
    GetWindowRect(dialog, &user.outer);
    user.monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    // The red, green and blue fields of the standard dialog.
    user.red = static_cast<int>(GetDlgItemInt(dialog, 706, nullptr, FALSE));
    user.green = static_cast<int>(GetDlgItemInt(dialog, 707, nullptr, FALSE));
    user.blue = static_cast<int>(GetDlgItemInt(dialog, 708, nullptr, FALSE));
    // Posted, not sent, so that this callback returns to the modal loop before the dialog handles
    // the button and closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(user.button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, user.button)));
}

// Execute stays in its modal loop until PlayUser has posted the button, so `user` is filled in on
// return and can live on the caller's stack.
bool RunDialog(TColorDialog &dialog, TDialogUser &user) {
    dialogUser = &user;
    SetTimer(nullptr, 0, 100, PlayUser);
    return dialog.Execute();
}

} // namespace

TEST_CASE("the color dialog opens at its last color, placed by the rule; Cancel keeps it") {
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    form.ColorDialog1->Color = 0x00123456;

    TDialogUser cancel;
    cancel.button = IDCANCEL;
    CHECK_FALSE(RunDialog(*form.ColorDialog1, cancel));
    // Without a dialog the colors and the monitor below would still be the defaults.
    REQUIRE(cancel.found);
    // The value is 0x00BBGGRR, so 0x00123456 has red 0x56, green 0x34 and blue 0x12.
    CHECK(cancel.red == 0x56);
    CHECK(cancel.green == 0x34);
    CHECK(cancel.blue == 0x12);
    CHECK(form.ColorDialog1->Color == 0x00123456);

    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    REQUIRE(GetMonitorInfoW(cancel.monitor, &monitor));
    const RECT &area = monitor.rcWork;
    // The rule is applied to the work area of the monitor the dialog opened on, and to the size it
    // was measured at.
    const TPlacement expected =
        PlaceDialog(area.left, area.top, area.right - area.left, area.bottom - area.top,
                    cancel.outer.right - cancel.outer.left, cancel.outer.bottom - cancel.outer.top);
    CHECK(cancel.outer.left == expected.x);
    CHECK(cancel.outer.top == expected.y);

    TDialogUser confirm;
    CHECK(RunDialog(*form.ColorDialog1, confirm));
    REQUIRE(confirm.found);
    CHECK(form.ColorDialog1->Color == 0x00123456);
    // A modal dialog disables its owner while it is open.
    CHECK(IsWindowEnabled(form.Handle()));
}
TEST_CASE("the color dialog opens at a system color as the system paints it; Cancel keeps it") {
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
    TTestForm form;
    ShowWindow(form.Handle(), SW_SHOW);
    SetForegroundWindow(form.Handle());
    Pump();
    for (const Row &row : rows) {
        INFO(row.name);
        form.ColorDialog1->Color = row.color;
        TDialogUser cancel;
        cancel.button = IDCANCEL;
        CHECK_FALSE(RunDialog(*form.ColorDialog1, cancel));
        REQUIRE(cancel.found);
        CHECK(RGB(cancel.red, cancel.green, cancel.blue) == row.shown);
        // The symbolic value itself has to survive, not the RGB it was shown as.
        CHECK(form.ColorDialog1->Color == row.color);
    }
}
TEST_SUITE_END();
