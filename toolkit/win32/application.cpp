#include "application.h"

#include "dpi.h"
#include "errorbox.h"
#include "events.h"
#include "text.h"
#include "window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cwctype>
#include <exception>
#include <stdexcept>

TApplication *Application = nullptr;

// The C++ runtime's default terminate handler, defined here so that the
// runtime's own is not linked: that one writes the exception's demangled type
// to a console this program does not have, and brings the demangler and
// MinGW's printf with it, 70 KB of the exe. A failure that escapes every handler
// (none should: they all end in Dispatch) ends the process quietly, with
// abort's status.
void __gnu_cxx::__verbose_terminate_handler() {
    TerminateProcess(GetCurrentProcess(), 3);
}

namespace {

constexpr wchar_t kApplicationClass[] = L"TavrelloApplication";

bool TakesActivation(HWND window) {
    return window && IsWindowVisible(window) && IsWindowEnabled(window);
}

// The window that takes over when the application window is activated: the
// form, or, while a modal dialog has the form disabled, that dialog, which
// the form owns rather than the application window.
HWND ActivationTarget(HWND window) {
    const HWND popup = GetLastActivePopup(window);
    if (popup != window && TakesActivation(popup))
        return popup;
    if (!Application || !Application->MainForm())
        return nullptr;
    struct TSearch {
        HWND owner, found;
    } search{Application->MainForm()->Handle(), nullptr};
    if (IsWindowEnabled(search.owner))
        return search.owner;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND candidate, LPARAM data) -> BOOL {
            auto *search = reinterpret_cast<TSearch *>(data);
            if (GetWindow(candidate, GW_OWNER) != search->owner || !TakesActivation(candidate))
                return TRUE;
            search->found = candidate;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT CALLBACK ApplicationWindow(HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) noexcept {
    switch (message) {
    case WM_CLOSE: // from the taskbar entry's menu
        if (Application && Application->MainForm())
            Application->MainForm()->Close();
        return 0;
    case WM_ACTIVATE:
        // Activated from the taskbar, or otherwise while the color dialog is
        // open: the form or its dialog takes over, so that the keys go where
        // the user sees the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            if (const HWND target = ActivationTarget(window))
                SetActiveWindow(target);
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

TApplication::TApplication(int &, char **) {
    // The manifest asks for this already; a copy of the exe without it still scales.
    BecomeDpiAware();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    RegisterWindowClass(kApplicationClass, ApplicationWindow);
    // No size, in the middle of the primary screen: nothing of it shows but its
    // taskbar entry.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    handle_ = CreateWindowExW(0, kApplicationClass, L"",
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              x, y, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle_)
        throw std::runtime_error("cannot create the application window");
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    DestroyWindow(handle_);
    for (void *icon : {bigIcon_, smallIcon_})
        if (icon)
            DestroyIcon(static_cast<HICON>(icon));
    Application = nullptr;
}

void TApplication::SetTitle(const std::string &title) {
    title_ = Widen(title);
    SetWindowTextW(handle_, title_.c_str());
}

void TApplication::SetIcon(const std::string &name) {
    // Resource names are looked up in capitals.
    std::wstring resource = Widen(name);
    std::transform(resource.begin(), resource.end(), resource.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (void *icon : {bigIcon_, smallIcon_})
        if (icon)
            DestroyIcon(static_cast<HICON>(icon));
    bigIcon_ = LoadImageW(instance, resource.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                          GetSystemMetrics(SM_CYICON), 0);
    smallIcon_ = LoadImageW(instance, resource.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                            GetSystemMetrics(SM_CYSMICON), 0);
    // The taskbar window takes its icons when it is shown, after the form.
    if (IsWindowVisible(handle_))
        ApplyIcon(handle_);
    for (const auto &form : forms_)
        ApplyIcon(form->Handle());
}

void TApplication::ApplyIcon(TWindowHandle window) const {
    if (bigIcon_)
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    if (smallIcon_)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
}

void TApplication::OwnForm(std::unique_ptr<TForm> form) {
    ApplyIcon(form->Handle());
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    // The form first: it is what the user waits for; the application's own
    // window, which only holds the taskbar entry, follows without taking the
    // activation.
    if (TForm *form = MainForm()) {
        ShowWindow(form->Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(form->Handle());
    }
    ApplyIcon(handle_);
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter, Space on buttons and access keys, as in a dialog.
        const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        const bool isForm = std::any_of(forms_.begin(), forms_.end(),
                                        [&](const auto &form) { return form->Handle() == root; });
        if (isForm && IsDialogMessageW(root, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0; // however the window was closed
}

void ShowHandlerFailure(const std::string &message) {
    if (GetCapture())
        ReleaseCapture();
    HWND owner = GetActiveWindow();
    if (!owner && Application->MainForm())
        owner = Application->MainForm()->Handle();
    ShowErrorBox(owner, Application->title_, message);
}
