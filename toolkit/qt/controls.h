// The window's controls: buttons, labels, the code field and the color swatch.
#pragma once

#include "colors.h"
#include "events.h"
#include "inputmethod.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <string_view>

class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget *parent = nullptr);

    TNotifyEvent OnClick;

    // While the field is applying an input method's text, the focus moves once
    // that text is in.
    void SetFocus();

protected:
    bool event(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    int shiftedAccessKey_ = 0; // the shortcut id of Alt+Shift and the access key
};

class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int fontColor READ fontColor WRITE SetFontColor)
    Q_PROPERTY(bool autoSize READ autoSize WRITE SetAutoSize)
public:
    explicit TLabel(QWidget *parent = nullptr);

    // The layout's text color. It is drawn as such where it reaches 4.5 : 1
    // against the window behind the label; else the theme's link color or its
    // window text, whichever first does. Chosen again when the theme changes.
    TColor fontColor() const { return fontColor_; }
    void SetFontColor(TColor color);
    bool autoSize() const { return autoSize_; }
    void SetAutoSize(bool on) { autoSize_ = on; }

protected:
    bool event(QEvent *event) override;

private:
    void ShowReadableColor();

    TColor fontColor_ = clWindowText;
    bool autoSize_ = true;
};

// The text is UTF-8 at this interface. As a native single-line field, it keeps
// its selection when it loses the focus, so a key whose handler moves the
// focus still acts on the selection (typing replaces it, Ctrl+C copies it);
// and a paste stops at the first line break.
class TEdit : public QLineEdit, public TInputMethodField {
    Q_OBJECT
public:
    explicit TEdit(QWidget *parent = nullptr);

    // Told of each character the field receives, before it applies it, typed
    // or from an input method. The field applies the Key the handler leaves;
    // setting it to 0 drops the character.
    TKeyPressEvent OnKeyPress;

    std::string Text() const;
    void SetText(std::string_view text);
    // The text's length in bytes of the Japanese Windows code page.
    std::size_t GetTextLen() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool TellsCharacters() const override;
    void TypeCharacter(char32_t character, int replaceFrom, int replaceLength) override;
    void ApplyInputMethodEvent(QInputMethodEvent &event) override;
    // The key as the field applies it, a paste stopping at a line break.
    void ApplyKey(QKeyEvent *event);
    // Replaces the selection with `text` up to its first line break.
    void InsertPasted(const QString &text);
};

// A rectangle with a one-pixel black pen, filled with its color; any value is
// stored whole, and a change repaints it at once.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int color READ color WRITE SetColor NOTIFY colorChanged)
public:
    explicit TShape(QWidget *parent = nullptr);

    TColor color() const { return color_; }
    void SetColor(TColor color);

signals:
    void colorChanged(int color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor color_ = clWhite;
};
