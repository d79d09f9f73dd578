#include "form.h"

#include "application.h"
#include "colordialog.h"
#include "dpi.h"
#include "library.h"
#include "text.h"

#include <windows.h>

#include <commctrl.h>
#include <imm.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace {

constexpr wchar_t kFormClass[] = L"TavrelloForm";
constexpr wchar_t kShapeClass[] = L"TavrelloShape";
constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send
constexpr UINT_PTR kEditSubclass = 1, kButtonSubclass = 2;
// Posted to a form: move the focus to the child in lParam.
constexpr UINT kMoveFocus = WM_APP + 1;

// The system loads imm32 into a process that an input method talks to; the
// program imports nothing from it, and starts without it.
struct TInputMethodApi {
    decltype(&ImmGetContext) getContext = nullptr;
    decltype(&ImmReleaseContext) releaseContext = nullptr;
    decltype(&ImmGetCompositionStringW) getCompositionString = nullptr;
    decltype(&ImmNotifyIME) notify = nullptr;
};

// None while no input method has been at work in the process.
const TInputMethodApi *InputMethodApi() {
    static TInputMethodApi api;
    if (!api.notify) {
        if (const HMODULE imm = GetModuleHandleW(L"imm32.dll")) {
            api.getContext = FindFunction<decltype(api.getContext)>(imm, "ImmGetContext");
            api.releaseContext =
                FindFunction<decltype(api.releaseContext)>(imm, "ImmReleaseContext");
            api.getCompositionString =
                FindFunction<decltype(api.getCompositionString)>(imm, "ImmGetCompositionStringW");
            api.notify = FindFunction<decltype(api.notify)>(imm, "ImmNotifyIME");
        }
        if (!api.getContext || !api.releaseContext || !api.getCompositionString)
            api.notify = nullptr;
    }
    return api.notify ? &api : nullptr;
}

// The text of one part of `window`'s composition (GCS_RESULTSTR, GCS_COMPSTR).
std::wstring CompositionText(const TInputMethodApi &imm, HWND window, DWORD part) {
    std::wstring text;
    if (const HIMC context = imm.getContext(window)) {
        const LONG bytes = imm.getCompositionString(context, part, nullptr, 0);
        if (bytes > 0) {
            text.resize(static_cast<std::size_t>(bytes) / sizeof(wchar_t));
            imm.getCompositionString(context, part, text.data(), static_cast<DWORD>(bytes));
        }
        imm.releaseContext(window, context);
    }
    return text;
}

// Commits what the input method is composing in `window`, if anything.
void CompleteComposition(HWND window) {
    const TInputMethodApi *imm = InputMethodApi();
    if (!imm || !window)
        return;
    if (const HIMC context = imm->getContext(window)) {
        imm->notify(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        imm->releaseContext(window, context);
    }
}

// A GDI object that is deleted with its holder.
class TGdiObject {
public:
    TGdiObject() = default;
    explicit TGdiObject(HGDIOBJ object) : object_(object) {}
    TGdiObject(TGdiObject &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    TGdiObject &operator=(TGdiObject &&other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~TGdiObject() {
        if (object_)
            DeleteObject(object_);
    }
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_ = nullptr;
};

int Scale(int pixels, unsigned dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), 96);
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

} // namespace

struct TForm::TResources {
    TGdiObject windowFont;
    std::vector<std::pair<TControl *, TGdiObject>> controlFonts;
    TGdiObject background; // none for a system color: GetSysColorBrush's are shared
    HBRUSH brush = nullptr;
};

// The window procedures of forms and of the swatch, and the field's subclass.
struct TFormWindow {
    static void Register() {
        static const bool registered = [] {
            WNDCLASSEXW form{};
            form.cbSize = sizeof form;
            form.lpfnWndProc = Form;
            form.hInstance = GetModuleHandleW(nullptr);
            form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            form.lpszClassName = kFormClass;
            WNDCLASSEXW shape{};
            shape.cbSize = sizeof shape;
            shape.lpfnWndProc = Shape;
            shape.hInstance = form.hInstance;
            shape.hCursor = form.hCursor;
            shape.lpszClassName = kShapeClass;
            if (!RegisterClassExW(&form) || !RegisterClassExW(&shape))
                throw std::runtime_error("cannot register the window classes");
            return true;
        }();
        (void)registered;
    }

    static LRESULT CALLBACK Form(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
        if (message == WM_NCCREATE) {
            auto *form =
                static_cast<TForm *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
            form->handle_ = window;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
        }
        auto *form = reinterpret_cast<TForm *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!form)
            return DefWindowProcW(window, message, wParam, lParam);
        switch (message) {
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, form->resources_->brush);
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            if (auto *label =
                    dynamic_cast<TLabel *>(form->ControlOf(reinterpret_cast<HWND>(lParam))))
                SetTextColor(dc, ToColorRef(label->fontColor()));
            SetBkColor(dc, ToColorRef(form->color_));
            return reinterpret_cast<LRESULT>(form->resources_->brush);
        }
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(form->resources_->brush);
        case WM_COMMAND:
            Command(*form, HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus && IsChild(window, focus))
                    form->focus_ = focus;
            } else if (!HIWORD(wParam)) {
                RestoreFocus(*form);
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(*form);
            return 0;
        case kMoveFocus: {
            const auto target = reinterpret_cast<HWND>(lParam);
            if (IsWindow(target) && IsChild(window, target)) {
                // What the field still composes goes into it, not with the focus.
                CompleteComposition(GetFocus());
                SetFocus(target);
            }
            return 0;
        }
        case WM_CLOSE:
            ShowWindow(window, SW_HIDE);
            if (Application && Application->MainForm() == form)
                PostQuitMessage(0);
            return 0;
        case WM_SYSCOMMAND:
            // The taskbar entry belongs to the application window, which owns
            // the form: minimizing goes through it, and hides the form with it.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                if (const HWND owner = GetWindow(window, GW_OWNER)) {
                    ShowWindow(owner, SW_MINIMIZE);
                    return 0;
                }
            }
            break;
        case WM_DPICHANGED: {
            form->ApplyDpi(HIWORD(wParam));
            const auto *suggested = reinterpret_cast<const RECT *>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SYSCOLORCHANGE:
            form->ApplyDpi(form->dpi_);
            break;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static void RestoreFocus(TForm &form) {
        HWND target = form.focus_;
        // The control's own visibility: while a minimised window is restored,
        // the form itself is not shown yet, and IsWindowVisible says no for all.
        if (!target || !IsChild(form.handle_, target) || !IsWindowEnabled(target) ||
            !(GetWindowLongPtrW(target, GWL_STYLE) & WS_VISIBLE)) {
            const TControl *first = form.FocusOnActivation();
            target = first ? first->Handle() : nullptr;
        }
        if (target)
            SetFocus(target);
    }

    static void Command(TForm &form, UINT code, HWND child) {
        auto *button = dynamic_cast<TButton *>(form.ControlOf(child));
        if (!button)
            return;
        switch (code) {
        case BN_CLICKED:
            if (button->OnClick)
                Dispatch([button] { button->OnClick(button); });
            break;
        // The focused button is the default one, so Enter presses it.
        case BN_SETFOCUS:
            SendMessageW(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
            break;
        case BN_KILLFOCUS:
            SendMessageW(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            break;
        default:
            break;
        }
    }

    static LRESULT CALLBACK Shape(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) noexcept {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(
                                  reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams));
        auto *shape = reinterpret_cast<TShape *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            const HDC dc = BeginPaint(window, &paint);
            RECT box;
            GetClientRect(window, &box);
            // One pixel at 96 dpi, drawn inside the box: the pen grows with the density.
            const TGdiObject pen(
                CreatePen(PS_INSIDEFRAME, Scale(1, WindowDpi(window)), RGB(0, 0, 0)));
            const TGdiObject brush(CreateSolidBrush(ToColorRef(shape ? shape->color() : clWhite)));
            const HGDIOBJ oldPen = SelectObject(dc, pen.get());
            const HGDIOBJ oldBrush = SelectObject(dc, brush.get());
            Rectangle(dc, box.left, box.top, box.right, box.bottom);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
        }
    }

    // While the field applies what an input method sent, a focus change waits
    // until all of it is in: made inside, it would end the composition from
    // within the input method's own call. The form then makes it.
    class TInputMethodScope {
    public:
        explicit TInputMethodScope(HWND field) : field_(field) { ++TEdit::applyingInputMethod_; }
        ~TInputMethodScope() {
            if (--TEdit::applyingInputMethod_ == 0 && TEdit::focusAfterInputMethod_)
                PostMessageW(GetParent(field_), kMoveFocus, 0,
                             reinterpret_cast<LPARAM>(
                                 std::exchange(TEdit::focusAfterInputMethod_, nullptr)));
        }
        TInputMethodScope(const TInputMethodScope &) = delete;
        TInputMethodScope &operator=(const TInputMethodScope &) = delete;

    private:
        HWND field_;
    };

    // One UTF-16 unit the field receives as a character: the handler is told of
    // each character before the field applies it.
    static LRESULT Character(HWND window, TEdit &edit, char16_t unit, LPARAM lParam) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // One character, one notice: wait for the pair's second half.
            edit.pendingHigh_ = unit;
            return 0;
        }
        TKey key = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF && edit.pendingHigh_)
            key = 0x10000 + ((char32_t{edit.pendingHigh_} - 0xD800) << 10) + (unit - 0xDC00);
        edit.pendingHigh_ = 0;
        if (!edit.KeyPress(key) || key > 0x10FFFF)
            return 0;
        if (key >= 0x10000) {
            DefSubclassProc(window, WM_CHAR, 0xD800 + ((key - 0x10000) >> 10), lParam);
            return DefSubclassProc(window, WM_CHAR, 0xDC00 + ((key - 0x10000) & 0x3FF), lParam);
        }
        return DefSubclassProc(window, WM_CHAR, key, lParam);
    }

    // The input method's result, which the edit control would insert whole:
    // typed in character by character instead.
    static LRESULT CompositionResult(HWND window, TEdit &edit, const TInputMethodApi &imm,
                                     WPARAM wParam, LPARAM lParam) {
        const std::wstring result = CompositionText(imm, window, GCS_RESULTSTR);
        // An edit control that shows the composition inside its text drops it
        // here, before the result takes its place.
        DefSubclassProc(window, WM_IME_ENDCOMPOSITION, 0, 0);
        for (wchar_t unit : result)
            Character(window, edit, static_cast<char16_t>(unit), 1);
        // The key that committed the result may have begun the next composition.
        constexpr LPARAM kResultParts =
            GCS_RESULTSTR | GCS_RESULTCLAUSE | GCS_RESULTREADSTR | GCS_RESULTREADCLAUSE;
        if (lParam & ~kResultParts) {
            DefSubclassProc(window, WM_IME_STARTCOMPOSITION, 0, 0);
            DefSubclassProc(window, WM_IME_COMPOSITION, wParam, lParam & ~kResultParts);
        }
        return 0;
    }

    static LRESULT CALLBACK Edit(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) noexcept {
        auto *edit = reinterpret_cast<TEdit *>(data);
        switch (message) {
        case WM_CHAR:
            return Character(window, *edit, static_cast<char16_t>(wParam), lParam);
        case WM_IME_CHAR: {
            const TInputMethodScope scope(window);
            return Character(window, *edit, static_cast<char16_t>(wParam), lParam);
        }
        case WM_GETDLGCODE: {
            // Enter and Escape would be the dialog's keys and never become
            // characters: the field takes them, so the key handler sees 13 and 27.
            const auto *keyMessage = reinterpret_cast<const MSG *>(lParam);
            const LRESULT code = DefSubclassProc(window, message, wParam, lParam);
            if (keyMessage && keyMessage->message == WM_KEYDOWN &&
                (keyMessage->wParam == VK_RETURN || keyMessage->wParam == VK_ESCAPE))
                return code | DLGC_WANTMESSAGE;
            return code;
        }
        case WM_IME_COMPOSITION:
            if (lParam & GCS_RESULTSTR) {
                if (const TInputMethodApi *imm = InputMethodApi()) {
                    const TInputMethodScope scope(window);
                    return CompositionResult(window, *edit, *imm, wParam, lParam);
                }
            }
            break;
        case WM_SETFOCUS:
            TEdit::lastFocused_ = edit;
            break;
        case WM_NCDESTROY:
            if (TEdit::lastFocused_ == edit)
                TEdit::lastFocused_ = nullptr;
            RemoveWindowSubclass(window, Edit, kEditSubclass);
            break;
        default:
            break;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }

    // A button takes no text: what an input method sends it was typed in the
    // field before the focus left, and still arrives. It goes into the field,
    // and a composition that opens here is committed there at once.
    static LRESULT CALLBACK Button(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR) noexcept {
        TEdit *field = TEdit::lastFocused_;
        switch (message) {
        case WM_IME_STARTCOMPOSITION:
        case WM_IME_ENDCOMPOSITION:
            if (field)
                return 0;
            break;
        case WM_IME_COMPOSITION: {
            const TInputMethodApi *imm = InputMethodApi();
            if (!field || !imm)
                break;
            if (lParam & GCS_RESULTSTR) {
                const TInputMethodScope scope(field->Handle());
                for (wchar_t unit : CompositionText(*imm, window, GCS_RESULTSTR))
                    SendMessageW(field->Handle(), WM_CHAR, unit, 1);
            } else if (!CompositionText(*imm, window, GCS_COMPSTR).empty()) {
                CompleteComposition(window);
            }
            return 0;
        }
        case WM_IME_CHAR:
            if (!field)
                break;
            {
                const TInputMethodScope scope(field->Handle());
                SendMessageW(field->Handle(), WM_CHAR, wParam, lParam);
            }
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, Button, kButtonSubclass);
            break;
        default:
            break;
        }
        return DefSubclassProc(window, message, wParam, lParam);
    }
};

void TEdit::Subclass() {
    SetWindowSubclass(Handle(), TFormWindow::Edit, kEditSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
}

TForm::TForm(const TLayout &layout) : resources_(std::make_unique<TResources>()) {
    Build(layout);
    for (std::string_view name : layout.tabOrder) {
        const auto found =
            std::find_if(components_.begin(), components_.end(),
                         [&](const auto &component) { return component->Name() == name; });
        auto *control =
            found == components_.end() ? nullptr : dynamic_cast<TControl *>(found->get());
        if (!control)
            throw std::logic_error("tab stop " + std::string(name) + " names no control");
        tabOrder_.push_back(control);
    }

    TFormWindow::Register();
    const HWND owner = Application ? Application->Handle() : nullptr;
    // Made on the primary monitor, so that its density is the one it opens at.
    CreateWindowExW(0, kFormClass, caption_.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 0,
                    0, owner, nullptr, GetModuleHandleW(nullptr), this);
    if (!handle_)
        throw std::runtime_error("cannot create the window");
    CreateControls();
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
    for (const TLayoutControl &child : layout.controls) {
        if (child.kind == TControlClass::ColorDialog) {
            auto dialog = std::make_unique<TColorDialog>();
            dialog->name_ = child.name;
            components_.push_back(std::move(dialog));
            continue;
        }
        std::unique_ptr<TControl> control;
        switch (child.kind) {
        case TControlClass::Button:
            control = std::make_unique<TButton>();
            if (!child.onClick.empty())
                onClick_.emplace_back(child.name, child.onClick);
            break;
        case TControlClass::Edit:
            control = std::make_unique<TEdit>();
            if (!child.onKeyPress.empty())
                onKeyPress_.emplace_back(child.name, child.onKeyPress);
            break;
        case TControlClass::Label: {
            auto label = std::make_unique<TLabel>();
            label->fontColor_ = child.fontColor.value_or(label->fontColor_);
            label->autoSize_ = child.autoSize.value_or(label->autoSize_);
            control = std::move(label);
            break;
        }
        default: { // a swatch: the dialog, which has no window, is made above
            auto shape = std::make_unique<TShape>();
            shape->color_ = child.color.value_or(shape->color_);
            control = std::move(shape);
        }
        }
        control->name_ = child.name;
        control->bounds_ = child.geometry.value_or(control->bounds_);
        control->font_ = child.font;
        control->text_ = Widen(child.text);
        control->accessibleName_ = Widen(child.accessibleName);
        control->accessibleDescription_ = Widen(child.accessibleDescription);
        components_.push_back(std::move(control));
    }
}

void TForm::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    int id = kFirstControlId;
    for (const auto &component : components_) {
        auto *control = dynamic_cast<TControl *>(component.get());
        if (!control)
            continue;
        const wchar_t *windowClass = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE, exStyle = 0;
        std::wstring text = control->text_;
        if (dynamic_cast<TButton *>(control)) {
            windowClass = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
        } else if (dynamic_cast<TEdit *>(control)) {
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
        } else if (dynamic_cast<TLabel *>(control)) {
            style |= SS_LEFT | SS_NOPREFIX;
        } else {
            windowClass = kShapeClass;
            text = control->accessibleName_; // what assistive technology reads
        }
        control->handle_ =
            CreateWindowExW(exStyle, windowClass, text.c_str(), style, 0, 0, 0, 0, handle_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), instance, control);
        if (!control->handle_)
            throw std::runtime_error("cannot create control " + control->Name());
        if (auto *edit = dynamic_cast<TEdit *>(control)) {
            SendMessageW(edit->handle_, EM_SETLIMITTEXT, 0, 0); // no limit
            edit->Subclass();
        } else if (dynamic_cast<TButton *>(control)) {
            SetWindowSubclass(control->handle_, TFormWindow::Button, kButtonSubclass, 0);
        }
    }
    // Tab moves through the controls in their window order: the layout's tab order.
    HWND after = HWND_TOP;
    for (TControl *control : tabOrder_) {
        SetWindowPos(control->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = control->handle_;
    }
}

void TForm::ApplyDpi(unsigned dpi) {
    dpi_ = dpi ? dpi : 96;
    auto fresh = std::make_unique<TResources>();
    fresh->windowFont = TGdiObject(MakeFont(font_, font_, dpi_));
    if (color_ < 0) {
        fresh->brush =
            GetSysColorBrush(static_cast<int>(static_cast<std::uint32_t>(color_) & 0xFF));
    } else {
        fresh->background = TGdiObject(CreateSolidBrush(ToColorRef(color_)));
        fresh->brush = static_cast<HBRUSH>(fresh->background.get());
    }
    for (const auto &component : components_) {
        auto *control = dynamic_cast<TControl *>(component.get());
        if (!control)
            continue;
        HGDIOBJ font = fresh->windowFont.get();
        if (control->font_) {
            fresh->controlFonts.emplace_back(control,
                                             TGdiObject(MakeFont(*control->font_, font_, dpi_)));
            font = fresh->controlFonts.back().second.get();
        }
        SendMessageW(control->handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const TLayoutRect &at = control->bounds_;
        int width = Scale(at.width, dpi_), height = Scale(at.height, dpi_);
        if (auto *label = dynamic_cast<TLabel *>(control); label && label->autoSize()) {
            const HDC dc = GetDC(control->handle_);
            const HGDIOBJ old = SelectObject(dc, font);
            RECT extent{};
            DrawTextW(dc, control->text_.c_str(), static_cast<int>(control->text_.size()), &extent,
                      DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            SelectObject(dc, old);
            ReleaseDC(control->handle_, dc);
            width = extent.right - extent.left;
            height = extent.bottom - extent.top;
        }
        SetWindowPos(control->handle_, nullptr, Scale(at.x, dpi_), Scale(at.y, dpi_), width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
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
        x = screen.left + std::max(0, (static_cast<int>(screen.right - screen.left) - width) / 2);
        y = screen.top + std::max(0, (static_cast<int>(screen.bottom - screen.top) - height) / 2);
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(handle_, nullptr, x, y, width, height, flags);
}

TControl *TForm::ControlOf(TWindowHandle child) const {
    if (!child)
        return nullptr;
    for (const auto &component : components_)
        if (auto *control = dynamic_cast<TControl *>(component.get());
            control && control->handle_ == child)
            return control;
    return nullptr;
}

TControl *TForm::FocusOnActivation() const {
    return tabOrder_.empty() ? nullptr : tabOrder_.front();
}

void TForm::Close() {
    SendMessageW(handle_, WM_CLOSE, 0, 0);
}

void TForm::BindControls(std::initializer_list<TControlField> fields) {
    std::vector<TComponent *> controls;
    for (const auto &component : components_)
        controls.push_back(component.get());
    BindFields(fields, std::move(controls),
               [](const TComponent &component) { return component.Name(); });
}

void TForm::BindByName(std::map<std::string, TAnyHandler> handlers) {
    std::map<std::string, bool> used;
    const auto take = [&](const std::pair<std::string, std::string> &binding, const char *event,
                          auto &slot) {
        const auto found = handlers.find(binding.second);
        using Slot = std::decay_t<decltype(slot)>;
        if (found == handlers.end() || !std::holds_alternative<Slot>(found->second))
            throw std::logic_error("no handler " + binding.second + " for " + binding.first + "." +
                                   event);
        slot = std::get<Slot>(found->second);
        used[found->first] = true;
    };
    const auto control = [&](const std::string &name) -> TComponent & {
        return **std::find_if(components_.begin(), components_.end(),
                              [&](const auto &component) { return component->Name() == name; });
    };
    for (const auto &binding : onClick_)
        take(binding, "OnClick", static_cast<TButton &>(control(binding.first)).OnClick);
    for (const auto &binding : onKeyPress_)
        take(binding, "OnKeyPress", static_cast<TEdit &>(control(binding.first)).OnKeyPress);
    for (const auto &[name, handler] : handlers)
        if (!used[name])
            throw std::logic_error("handler " + name + " is bound to nothing in the layout");
}
