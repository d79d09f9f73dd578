#include "controls.h"

#include "accessibility.h"
#include "builder.h"
#include "dpi.h"
#include "gdi.h"
#include "inputmethod.h"
#include "text.h"

#include <windows.h>

#include <commctrl.h>

namespace {

constexpr wchar_t kShapeClass[] = L"TavrelloShape";
constexpr UINT_PTR kEditSubclass = 1, kButtonSubclass = 2;

} // namespace

// The swatch's window procedure, and the field's and the buttons' subclasses.
struct TControlWindows {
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
        case WM_GETOBJECT:
            if (LRESULT answer; shape && TAccessibility::Answer(*shape, wParam, lParam, answer))
                return answer;
            return DefWindowProcW(window, message, wParam, lParam);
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
        case WM_GETOBJECT:
            if (LRESULT answer; TAccessibility::Answer(*edit, wParam, lParam, answer))
                return answer;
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
                                   UINT_PTR, DWORD_PTR data) noexcept {
        TEdit *field = TEdit::lastFocused_;
        switch (message) {
        case WM_GETOBJECT:
            if (LRESULT answer;
                TAccessibility::Answer(*reinterpret_cast<TButton *>(data), wParam, lParam, answer))
                return answer;
            break;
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

const wchar_t *ShapeWindowClass() {
    static const bool registered = (RegisterWindowClass(kShapeClass, TControlWindows::Shape), true);
    (void)registered;
    return kShapeClass;
}

TControl::~TControl() {
    TAccessibility::Forget(*this);
}

void TButton::SetFocus() {
    if (!TInputMethodScope::DeferFocus(Handle()))
        ::SetFocus(Handle());
}

void TButton::Subclass() {
    SetWindowSubclass(Handle(), TControlWindows::Button, kButtonSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
}

void TLabel::setFontColor(TColor color) {
    fontColor_ = color;
    if (Handle())
        InvalidateRect(Handle(), nullptr, TRUE);
}

std::string TEdit::Text() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void TEdit::SetText(std::string_view text) {
    SetWindowTextW(Handle(), Widen(text).c_str());
}

std::size_t TEdit::GetTextLen() const {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return Cp932Length(text);
}

void TEdit::Subclass() {
    SetWindowSubclass(Handle(), TControlWindows::Edit, kEditSubclass,
                      reinterpret_cast<DWORD_PTR>(this));
}

bool TEdit::KeyPress(TKey &key) {
    return KeyPressApplies(OnKeyPress, this, key);
}

void TShape::setColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    if (Handle()) {
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
        NotifyValueChange(Handle());
    }
}
