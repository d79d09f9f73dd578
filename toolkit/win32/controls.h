// The window's controls: buttons, labels, the code field and the color swatch,
// each a child window of its form that handles its own messages, the
// notifications its form reflects to it included.
#pragma once

#include "colors.h"
#include "events.h"
#include "handle.h"
#include "layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class TAccessible;
struct HFONT__;

// Anything the layout names: a control, or a component that has no window.
class TComponent : public TObject {
public:
    explicit TComponent(const TLayoutControl &control) : name_(control.name) {}
    const std::string &Name() const { return name_; }

private:
    std::string name_;
};

// A child window at the layout's place, given in pixels at 96 dpi.
class TControl : public TComponent {
public:
    ~TControl() override;
    TWindowHandle Handle() const { return handle_; }

    // The layout's font of the control; none: the window's.
    const std::optional<TLayoutFont> &Font() const { return font_; }
    // Sets `font`, which outlives the control's use of it, and the control's
    // place and size for `dpi`.
    void ApplyDpi(unsigned dpi, HFONT__ *font);

    // What screen readers are told: the layout's name and description, the
    // control's role and value, which also describes it where it has one; a
    // role of 0 and an empty text leave the answer to the system.
    const std::wstring &AccessibleName() const { return accessibleName_; }
    const std::wstring &AccessibleDescription() const { return accessibleDescription_; }
    virtual long AccessibleRole() const { return 0; }
    virtual std::wstring AccessibleValue() const { return {}; }

protected:
    // Makes the control's visible child window under `parent`, of `windowClass`
    // with `style` and `exStyle` and the command id `id`, showing `windowText`,
    // and subclasses it so that its messages come to WindowProc. Where Windows
    // refuses, the control has no handle, and its form fails.
    TControl(const TLayoutControl &control, TWindowHandle parent, int id,
             const wchar_t *windowClass, unsigned long style, unsigned long exStyle,
             std::string_view windowText);

    // Handles a message of the control's window, its form's reflected
    // notifications included, as Windows passes it (UINT, WPARAM, LPARAM;
    // LRESULT) without <windows.h>. What it does not handle goes on to Default: the
    // window class's own procedure.
    virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t Default(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) const;

    // The size the control takes at `dpi` in `font`: the layout's, scaled.
    struct TSize {
        int width, height;
    };
    virtual TSize Extent(unsigned dpi, HFONT__ *font) const;

    const std::wstring &LayoutText() const { return text_; }

private:
    static std::intptr_t __stdcall Subclass(TWindowHandle window, unsigned message,
                                            std::uintptr_t wParam, std::intptr_t lParam,
                                            std::uintptr_t id, std::uintptr_t data) noexcept;

    TLayoutRect bounds_;
    std::optional<TLayoutFont> font_; // none: the window's
    std::wstring text_;
    std::wstring accessibleName_, accessibleDescription_;
    TWindowHandle handle_ = nullptr;
    TAccessible *accessible_ = nullptr; // made on a screen reader's first request
};

class TButton : public TControl {
public:
    TButton(const TLayoutControl &control, TWindowHandle parent, int id);

    // Pressed by mouse, Enter or Space while focused, or its access key.
    TNotifyEvent OnClick;

    // While the field is applying an input method's text, the focus moves once
    // that text is in.
    void SetFocus();

    long AccessibleRole() const override;

private:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    // A notification of the button's own, reflected by its form.
    void Command(unsigned code);

    bool focused_ = false;
};

class TLabel : public TControl {
public:
    TLabel(const TLayoutControl &control, TWindowHandle parent, int id);

    TColor fontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    // On: the label takes the size of its text in its font.
    bool autoSize() const { return autoSize_; }

private:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    TSize Extent(unsigned dpi, HFONT__ *font) const override;

    TColor fontColor_ = clWindowText;
    bool autoSize_ = true;
};

// The text is UTF-8 at this interface; the field has no length limit.
class TEdit : public TControl {
public:
    TEdit(const TLayoutControl &control, TWindowHandle parent, int id);

    // Told of each character the field receives (WM_CHAR, Backspace and
    // control characters included), before it applies it. Setting Key to 0
    // drops the character.
    TKeyPressEvent OnKeyPress;

    std::string Text() const;
    void SetText(std::string_view text);
    // The text's length in bytes of the Japanese Windows code page.
    std::size_t GetTextLen() const;

private:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    std::wstring WideText() const;
    // One UTF-16 unit the field receives as a character.
    std::intptr_t Character(char16_t unit, std::intptr_t lParam);
    // Tells the handler of `key`; false when the field must not apply it.
    bool KeyPress(TKey &key);
    // Backspace as the edit control applies it: the selection, or the
    // character before the caret, deleted with undo.
    void DeleteBackward();

    char16_t pendingHigh_ = 0; // the first half of a surrogate pair
};

// A rectangle with a one-pixel black pen, filled with its color; any value is
// stored whole, and a change repaints it at once.
class TShape : public TControl {
public:
    TShape(const TLayoutControl &control, TWindowHandle parent, int id);

    TColor color() const { return color_; }
    void SetColor(TColor color);

    long AccessibleRole() const override;
    // The color as "↓" would write it, as on Linux.
    std::wstring AccessibleValue() const override;

private:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void Paint() const;

    TColor color_ = clWhite;
};
