#include "colordialog.h"

#include "application.h"
#include "library.h"
#include "placement.h"

#include <windows.h>

#include <commdlg.h>

#include <stdexcept>

namespace {

// Places the dialog by its real outer size, known once it is made, on the free
// area of the monitor of the window that was active when it was asked for.
UINT_PTR CALLBACK PlaceOnInit(HWND dialog, UINT message, WPARAM, LPARAM lParam) noexcept {
    if (message != WM_INITDIALOG)
        return 0;
    const auto *request = reinterpret_cast<const CHOOSECOLORW *>(lParam);
    const auto active = reinterpret_cast<HWND>(request->lCustData);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR where = active ? MonitorFromWindow(active, MONITOR_DEFAULTTONEAREST)
                                  : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    RECT outer;
    if (GetMonitorInfoW(where, &monitor) && GetWindowRect(dialog, &outer)) {
        const RECT &area = monitor.rcWork;
        const TPlacement at =
            PlaceDialog(area.left, area.top, area.right - area.left, area.bottom - area.top,
                        outer.right - outer.left, outer.bottom - outer.top);
        SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE; // the dialog sets its own first focus
}

using TChooseColor = BOOL(WINAPI *)(CHOOSECOLORW *);

// comdlg32 is loaded the first time the dialog opens, not at start: most runs
// never open it, and it brings a fifth of the process's memory with it.
TChooseColor ChooseColorFunction() {
    static TChooseColor choose = nullptr;
    if (!choose)
        choose = FindFunction<TChooseColor>(LoadSystemLibrary(L"comdlg32.dll"), "ChooseColorW");
    if (!choose)
        throw std::runtime_error(
            "comdlg32.dll を読み込めないため、色の選択ダイアログを表示できません");
    return choose;
}

} // namespace

bool TColorDialog::Execute() {
    const TChooseColor choose = ChooseColorFunction();
    // Owned by the application: its active window, else its main form, so
    // that the window takes no input while the dialog is open.
    HWND active = GetActiveWindow();
    if (!active && Application && Application->MainForm())
        active = Application->MainForm()->Handle();
    CHOOSECOLORW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = active;
    request.rgbResult = ToColorRef(Color); // a system color as the system paints it
    request.lpCustColors = customColors_.data();
    // The hook only places the dialog; beyond what keeps the color, nothing else is asked of it.
    request.Flags = CC_RGBINIT | CC_ENABLEHOOK;
    request.lpfnHook = PlaceOnInit;
    request.lCustData = reinterpret_cast<LPARAM>(active);
    if (!choose(&request))
        return false;
    Color = FromColorRef(request.rgbResult);
    return true;
}
