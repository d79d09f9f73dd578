#include "form.h"

#include "application.h"
#include "builder.h"
#include "colordialog.h"
#include "dpi.h"
#include "gdi.h"
#include "placement.h"
#include "text.h"
#include "window.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr wchar_t kFormClass[] = L"TavrelloForm";
constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send

} // namespace

struct TForm::TResources {
    TGdiObject windowFont;
    std::vector<TGdiObject> controlFonts;
    TGdiObject background; // none for a system color: GetSysColorBrush's are shared
    HBRUSH brush = nullptr;
};

LRESULT CALLBACK TForm::Procedure(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto *form =
            static_cast<TForm *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    // None before WM_NCCREATE, nor once the form is gone.
    auto *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->WindowProc(message, wParam, lParam);
}

LRESULT TForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(handle_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, resources_->brush);
        return 1;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), ToColorRef(color_));
        // A label picks the color its text reads in on the form's color,
        // passed where the message named the label.
        Reflect(handle_, reinterpret_cast<HWND>(lParam), message, wParam, color_);
        return reinterpret_cast<LRESULT>(resources_->brush);
    case WM_CTLCOLORBTN:
        return reinterpret_cast<LRESULT>(resources_->brush);
    case WM_COMMAND: // a control's notification is its own to handle
        Reflect(handle_, reinterpret_cast<HWND>(lParam), message, wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus))
                focus_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        ShowWindow(handle_, SW_HIDE);
        if (Application && Application->MainForm() == this)
            PostQuitMessage(0);
        return 0;
    case WM_SYSCOMMAND:
        // The taskbar entry belongs to the application window, which owns
        // the form: minimizing goes through it, and hides the form with it.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) {
            if (const HWND owner = GetWindow(handle_, GW_OWNER)) {
                ShowWindow(owner, SW_MINIMIZE);
                return 0;
            }
        }
        break;
    case WM_DPICHANGED: {
        ApplyDpi(HIWORD(wParam));
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    // New system colors: a new brush, and the labels' colors decided again.
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        ApplyDpi(dpi_);
        RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TForm::RestoreFocus() {
    HWND target = focus_;
    // The control's own visibility: while a minimised window is restored,
    // the form itself is not shown yet, and IsWindowVisible says no for all.
    if (!target || !IsChild(handle_, target) || !IsWindowEnabled(target) ||
        !(GetWindowLongPtrW(target, GWL_STYLE) & WS_VISIBLE)) {
        const TControl *first = FocusOnActivation();
        target = first ? first->Handle() : nullptr;
    }
    if (target)
        SetFocus(target);
}

TForm::TForm(const TLayout &layout) : layout_(layout), resources_(std::make_unique<TResources>()) {
    Build(layout);
    // Checked before any window is made, so that none outlives a form that fails here.
    CheckTabOrder(layout);

    static const bool registered = (RegisterWindowClass(kFormClass, Procedure), true);
    (void)registered;
    const HWND owner = Application ? Application->Handle() : nullptr;
    // Made on the primary monitor, so that its density is the one it opens at.
    CreateWindowExW(0, kFormClass, caption_.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 0,
                    0, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!handle_)
        throw std::runtime_error("cannot create the window");
    CreateControls(layout);
    ApplyDpi(WindowDpi(handle_));
    PlaceOnScreen();
    if (WindowDpi(handle_) != dpi_) {
        ApplyDpi(WindowDpi(handle_));
        PlaceOnScreen();
    }
    // The access key is always drawn underlined, not only once Alt is pressed.
    SendMessageW(handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
}

TForm::~TForm() {
    if (handle_) {
        SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

void TForm::Build(const TLayout &layout) {
    // Placed by its position rule, not where it was drawn.
    if (layout.geometry) {
        width_ = layout.geometry->width;
        height_ = layout.geometry->height;
    }
    caption_ = Widen(layout.windowTitle);
    font_ = layout.font.value_or(font_);
    color_ = layout.color.value_or(color_);
    centred_ = layout.position == "poScreenCenter";
}

void TForm::CreateControls(const TLayout &layout) {
    TComponents made = CreateComponents(layout.controls, handle_, kFirstControlId);
    components_ = std::move(made.all);
    controls_ = std::move(made.windows);
    for (const TControl *control : controls_)
        if (!control->Handle())
            throw std::runtime_error("cannot create control " + control->Name());
    for (std::string_view name : layout.tabOrder)
        tabOrder_.push_back(
            *std::find_if(controls_.begin(), controls_.end(),
                          [&](TControl *control) { return control->Name() == name; }));
    // Tab moves through the controls in their window order: the layout's tab order.
    HWND after = HWND_TOP;
    for (TControl *control : tabOrder_) {
        SetWindowPos(control->Handle(), after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control->Handle();
    }
}

void TForm::ApplyDpi(unsigned dpi) {
    dpi_ = dpi ? dpi : 96;
    auto fresh = std::make_unique<TResources>();
    fresh->windowFont = TGdiObject(MakeFont(font_, font_, dpi_));
    if (IsSystemColor(color_)) {
        fresh->brush = GetSysColorBrush(SystemColorIndex(color_));
    } else {
        fresh->background = TGdiObject(CreateSolidBrush(ToColorRef(color_)));
        fresh->brush = static_cast<HBRUSH>(fresh->background.get());
    }
    for (TControl *control : controls_) {
        HGDIOBJ font = fresh->windowFont.get();
        if (const auto &own = control->Font()) {
            fresh->controlFonts.emplace_back(MakeFont(*own, font_, dpi_));
            font = fresh->controlFonts.back().get();
        }
        control->ApplyDpi(dpi_, static_cast<HFONT>(font));
    }
    resources_ = std::move(fresh); // the old fonts go once nothing uses them
    InvalidateRect(handle_, nullptr, TRUE);
}

void TForm::PlaceOnScreen() {
    const int width = Scale(width_, dpi_), height = Scale(height_, dpi_);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int x = 0, y = 0;
    if (centred_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT &screen = monitor.rcMonitor;
        const TPlacement at = PlaceCentred(screen.left, screen.top, screen.right - screen.left,
                                           screen.bottom - screen.top, width, height);
        x = at.x;
        y = at.y;
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(handle_, nullptr, x, y, width, height, flags);
}

TControl *TForm::FocusOnActivation() const {
    return tabOrder_.empty() ? nullptr : tabOrder_.front();
}

void TForm::Close() {
    SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm::BindControls(const std::vector<TControlField> &fields) {
    std::vector<TComponent *> controls;
    for (const auto &component : components_)
        controls.push_back(component.get());
    BindFields(fields, std::move(controls),
               [](const TComponent &component) { return component.Name(); });
}

template <class Control> Control *TForm::Find(std::string_view name) const {
    const auto found =
        std::find_if(components_.begin(), components_.end(),
                     [&](const auto &component) { return component->Name() == name; });
    return found == components_.end() ? nullptr : dynamic_cast<Control *>(found->get());
}

void TForm::BindByName(const std::map<std::string, TAnyHandler> &handlers) {
    BindLayoutEvents(
        layout_, handlers,
        {[this](std::string_view name) { return SlotOf(Find<TButton>(name), &TButton::OnClick); },
         [this](std::string_view name) { return SlotOf(Find<TEdit>(name), &TEdit::OnKeyPress); }});
}
