/*
 * Wraps native child windows as the toolkit's button, label, edit field and color swatch. TControl
 * creates the window and subclasses it with a pointer to itself, so a message enters at Subclass,
 * goes to the derived WindowProc, then to TControl's, and last through Default to the system's own
 * procedure. Windows are made with no size, and ApplyDpi must run before they have a font, a place
 * and an extent. Messages offset by kReflected are notifications handed back to the control they
 * concern.
 */
#include "controls.h"

#include "accessibility.h"
#include "codepage.h"
#include "dpi.h"
#include "gdi.h"
#include "inputmethod.h"
#include "text.h"
#include "window.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

namespace {

constexpr wchar_t kShapeClass[] = L"TavrelloShape";
constexpr UINT_PTR kSubclass = 1;

// The class only gives the swatch a name; its subclass draws it.
const wchar_t *ShapeClass() {
    RegisterWindowClass(kShapeClass, DefWindowProcW);
    return kShapeClass;
}

} // namespace

TControl::TControl(const TLayoutControl &control, TWindowHandle parent, int id,
                   const wchar_t *windowClass, unsigned long style, unsigned long exStyle,
                   std::string_view windowText)
    : TComponent(control), bounds_(control.geometry.value_or(TLayoutRect{})), font_(control.font),
      text_(Widen(control.text)), accessibleName_(Widen(control.accessibleName)),
      accessibleDescription_(Widen(control.accessibleDescription)) {
    // For a child window the menu argument carries its id, which comes back in the low word of
    // WM_COMMAND. A layout without geometry leaves `bounds_` all zero.
    handle_ = CreateWindowExW(exStyle, windowClass, Widen(windowText).c_str(),
                              WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
    // The subclass goes on only after creation, so messages sent while the window is being created
    // never reach WindowProc. If creation failed, `handle_` stays null and there is nothing to
    // subclass.
    if (handle_)
        SetWindowSubclass(handle_, Subclass, kSubclass, reinterpret_cast<DWORD_PTR>(this));
}

TControl::~TControl() {
    // A window that outlives its control (its form failed half-built) no longer calls it.
    if (handle_)
        RemoveWindowSubclass(handle_, Subclass, kSubclass);
    TAccessibility::Forget(accessible_);
}

LRESULT CALLBACK TControl::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR data) noexcept {
    auto *control = reinterpret_cast<TControl *>(data);
    if (message != WM_NCDESTROY)
        return control->WindowProc(message, wParam, lParam);
    // WM_NCDESTROY is the last message the window gets, so the subclass must come off here.
    // `handle_` is cleared only after WindowProc has run, because Default still passes the message
    // on through it; from then on the destructor finds no window to detach from.
    RemoveWindowSubclass(window, Subclass, kSubclass);
    const LRESULT result = control->WindowProc(message, wParam, lParam);
    control->handle_ = nullptr;
    return result;
}

// The common end of the derived controls' message handling: what they don't answer themselves they
// pass here, and what is not answered here goes on to the system's control.
LRESULT TControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETOBJECT:
        if (LRESULT answer; TAccessibility::Answer(*this, accessible_, wParam, lParam, answer))
            return answer;
        break;
    case kMoveFocus:
        TakePostedFocus(handle_);
        return 0;
    default:
        break;
    }
    return Default(message, wParam, lParam);
}

LRESULT TControl::Default(UINT message, WPARAM wParam, LPARAM lParam) const {
    // Continues down the subclass chain instead of sending the message anew, so WindowProc is not
    // entered again for it.
    return DefSubclassProc(handle_, message, wParam, lParam);
}

void TControl::ApplyDpi(unsigned dpi, HFONT font) {
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Measured with the font passed in, not by asking the window. A label that sizes itself takes
    // its extent from its text; other controls scale their layout bounds.
    const TSize size = Extent(dpi, font);
    SetWindowPos(handle_, nullptr, Scale(bounds_.x, dpi), Scale(bounds_.y, dpi), size.width,
                 size.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

TControl::TSize TControl::Extent(unsigned dpi, HFONT) const {
    return {Scale(bounds_.width, dpi), Scale(bounds_.height, dpi)};
}

TButton::TButton(const TLayoutControl &control, TWindowHandle parent, int id)
    : TControl(control, parent, id, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY, 0,
               control.text) {}

void TButton::SetFocus() {
    MoveFocus(Handle());
}

long TButton::AccessibleRole() const {
    return ROLE_SYSTEM_PUSHBUTTON;
}

LRESULT TButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The high word is the notification code. BS_NOTIFY makes the button report focus changes and
    // double clicks as well as clicks, so Command has to pick out BN_CLICKED.
    case kReflected + WM_COMMAND:
        Command(HIWORD(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // `focused_` must be set before the BM_SETSTYLE below: that message comes back through
        // this same procedure, which chooses the style by it. Whatever style is asked for there,
        // the button gets the one that fits its focus, and is redrawn.
        focused_ = message == WM_SETFOCUS;
        SendMessageW(Handle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        break;
    case BM_SETSTYLE:
        // The focused button is the default one, which Enter presses. In a
        // window that is no dialog no dialog procedure keeps that: the Tab
        // that brought the focus here even asks the button to give it up.
        if ((wParam & BS_TYPEMASK) == BS_PUSHBUTTON || (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            wParam =
                (wParam & ~WPARAM{BS_TYPEMASK}) | (focused_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // Only the type bits were replaced, and only for the two push button types. A focused
        // button asked for BS_PUSHBUTTON (0) therefore passes BS_DEFPUSHBUTTON (1) on, and one
        // without the focus asked for 1 passes on 0.
        break;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_CHAR:
        // A button takes no text: what an input method sends it goes into the field.
        if (TakeLateInput(Handle(), message, wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

void TButton::Command(unsigned code) {
    // The handler runs under Dispatch because Subclass is noexcept: an exception that got as far
    // as that would end the process.
    if (code == BN_CLICKED && OnClick)
        Dispatch([this] { OnClick(this); });
}

TLabel::TLabel(const TLayoutControl &control, TWindowHandle parent, int id)
    : TControl(control, parent, id, L"STATIC", SS_LEFT | SS_NOPREFIX, 0, control.text),
      fontColor_(control.fontColor.value_or(clWindowText)),
      autoSize_(control.autoSize.value_or(true)) {}

void TLabel::SetFontColor(TColor color) {
    fontColor_ = color;
    if (Handle())
        InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT TLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Asked for each time the label is drawn, so a new `fontColor_` needs no more than an
    // invalidated window. `wParam` is the device context to set up and `lParam` the background
    // color, against which a readable text color is chosen.
    if (message != kReflected + WM_CTLCOLORSTATIC)
        return TControl::WindowProc(message, wParam, lParam);
    // The form's color comes with the message.
    SetTextColor(reinterpret_cast<HDC>(wParam),
                 ReadableTextColorRef(fontColor_, static_cast<TColor>(lParam)));
    return 0;
}

TControl::TSize TLabel::Extent(unsigned dpi, HFONT font) const {
    if (!autoSize_)
        return TControl::Extent(dpi, font);
    const HDC dc = GetDC(Handle());
    // A fresh device context has the system font selected, so without this the text would be
    // measured in the wrong one. The old font goes back before the context is released.
    const HGDIOBJ old = SelectObject(dc, font);
    RECT extent{};
    // DT_NOPREFIX matches the window's SS_NOPREFIX: an ampersand is measured as the character it
    // is drawn as.
    DrawTextW(dc, LayoutText().c_str(), static_cast<int>(LayoutText().size()), &extent,
              DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

TEdit::TEdit(const TLayoutControl &control, TWindowHandle parent, int id)
    : TControl(control, parent, id, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
               control.text) {
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0); // no limit
}

std::wstring TEdit::WideText() const {
    // One more than the length, since GetWindowTextW counts the terminating null in the buffer
    // size it is given. For "abc" the buffer is 4, the call returns 3, and the resize drops the
    // null. A call that fails returns 0 and gives an empty string.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(Handle(), text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string TEdit::Text() const {
    return Narrow(WideText());
}

void TEdit::SetText(std::string_view text) {
    SetWindowTextW(Handle(), Widen(text).c_str());
}

std::size_t TEdit::GetTextLen() const {
    return Cp932Length(WideText());
}

LRESULT TEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        return Character(static_cast<char16_t>(wParam), lParam);
    case WM_IME_CHAR:
    case WM_IME_COMPOSITION:
        if (LRESULT result; TakeInputMethod(Handle(), message, wParam, lParam, result))
            return result;
        break;
    case WM_GETDLGCODE: {
        // Enter and Escape would be the dialog's keys and never become
        // characters: the field takes them, so the key handler sees 13 and 27.
        const auto *keyMessage = reinterpret_cast<const MSG *>(lParam);
        // The edit control's own answer is kept and only added to, so other keys, such as Tab, are
        // still treated as it asks. `lParam` is null when the query is not about a particular
        // message.
        const LRESULT code = Default(message, wParam, lParam);
        if (keyMessage && keyMessage->message == WM_KEYDOWN &&
            (keyMessage->wParam == VK_RETURN || keyMessage->wParam == VK_ESCAPE))
            return code | DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SETFOCUS:
        RememberField(Handle());
        break;
    // The counterpart of RememberField above: the handle is about to become invalid.
    case WM_NCDESTROY:
        ForgetField(Handle());
        break;
    default:
        break;
    }
    return TControl::WindowProc(message, wParam, lParam);
}

// The handler is told of each character before the field applies it.
LRESULT TEdit::Character(char16_t unit, LPARAM lParam) {
    // U+1F600 arrives as two messages, 0xD83D and 0xDE00. The first is only stored; the second
    // joins it to make the key 0x1F600, and the handler is called once.
    if (IsHighSurrogate(unit)) {
        // One character, one notice: wait for the pair's second half.
        pendingHigh_ = unit;
        return 0;
    }
    TKey key = unit;
    if (IsLowSurrogate(unit) && pendingHigh_)
        key = FromSurrogates(pendingHigh_, unit);
    // Cleared whatever the unit was, so a high half followed by an ordinary character is dropped
    // and cannot pair with a later low half. A low half with nothing pending goes on as a key by
    // itself.
    pendingHigh_ = 0;
    // The key is passed by reference, so the tests below look at it as the handler left it, not as
    // it was typed. When this is false the field never sees the character.
    if (!KeyPress(key))
        return 0;
    if (key >= 0x10000) {
        // Split again, as WM_CHAR carries UTF-16 units. Default sends both halves past this
        // method; going through WindowProc would raise a second notice.
        const TSurrogatePair pair = ToSurrogates(key);
        Default(WM_CHAR, pair.high, lParam);
        return Default(WM_CHAR, pair.low, lParam);
    }
    // Ctrl+H is Backspace's character, and the handler was told of a
    // Backspace; an edit control that drops it while Ctrl is down (Wine's)
    // would not do what the handler was told.
    if (key == U'\b' && GetKeyState(VK_CONTROL) < 0) {
        DeleteBackward();
        return 0;
    }
    return Default(WM_CHAR, key, lParam);
}

// Does what Backspace does by selecting the character before the caret and replacing the selection
// with nothing. A selection that already exists is simply removed, and at the start of the text
// nothing happens.
void TEdit::DeleteBackward() {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    if (start == end) {
        if (start == 0)
            return;
        // A character beyond the BMP goes whole.
        const std::wstring text = WideText();
        // With "a" and U+1F600 in the field and the caret at 3, units 2 and 1 are the low and high
        // halves, so `start` becomes 1 and units 1 to 3 are selected. Testing `start >= 2` first
        // keeps the index `start - 2` from wrapping below zero.
        start -= start >= 2 && IsLowSurrogate(text[start - 1]) && IsHighSurrogate(text[start - 2])
                     ? 2
                     : 1;
        SendMessageW(Handle(), EM_SETSEL, start, end);
    }
    // TRUE lets the user undo the deletion.
    SendMessageW(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

bool TEdit::KeyPress(TKey &key) {
    return KeyPressApplies(OnKeyPress, this, key);
}

TShape::TShape(const TLayoutControl &control, TWindowHandle parent, int id)
    // The window's text is what assistive technology reads.
    : TControl(control, parent, id, ShapeClass(), 0, 0, control.accessibleName),
      color_(control.color.value_or(clWhite)) {}

void TShape::SetColor(TColor color) {
    // The same color again causes neither a repaint nor an announcement to screen readers.
    if (color == color_)
        return;
    color_ = color;
    if (Handle()) {
        // No erasing is needed, as Paint fills the whole box. UpdateWindow then paints at once
        // instead of waiting for the message queue to empty. The notice comes last: a screen
        // reader that answers it by asking for the value must find the new color.
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
        NotifyValueChange(Handle());
    }
}

long TShape::AccessibleRole() const {
    return ROLE_SYSTEM_GRAPHIC;
}

std::wstring TShape::AccessibleValue() const {
    return Widen(ColorToCode(color_));
}

LRESULT TShape::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Reports the background as erased without drawing it; Paint covers the whole client area,
        // and erasing first would flicker.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    default:
        return TControl::WindowProc(message, wParam, lParam);
    }
}

void TShape::Paint() const {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Handle(), &paint);
    RECT box;
    GetClientRect(Handle(), &box);
    // One pixel at 96 dpi, drawn inside the box: the pen grows with the density.
    const TGdiObject pen(CreatePen(PS_INSIDEFRAME, Scale(1, WindowDpi(Handle())), RGB(0, 0, 0)));
    const TGdiObject brush(CreateSolidBrush(ToColorRef(color_)));
    const HGDIOBJ oldPen = SelectObject(dc, pen.get());
    const HGDIOBJ oldBrush = SelectObject(dc, brush.get());
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    // The context's own brush and pen go back in before `brush` and `pen` leave scope, since GDI
    // does not delete an object that is still selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    EndPaint(Handle(), &paint);
}
