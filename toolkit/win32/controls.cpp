#include "controls.h"

#include "text.h"

#include <windows.h>

void TButton::SetFocus() {
    if (TEdit::applyingInputMethod_ > 0)
        TEdit::focusAfterInputMethod_ = Handle();
    else
        ::SetFocus(Handle());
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

bool TEdit::KeyPress(TKey &key) {
    if (!OnKeyPress)
        return true;
    const bool handled = Dispatch([&] { OnKeyPress(this, key); });
    return handled && key != 0;
}

void TShape::setColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    if (Handle()) {
        InvalidateRect(Handle(), nullptr, FALSE);
        UpdateWindow(Handle());
    }
}
