#include "controls.h"

#include "accessibility.h"
#include "contrast.h"
#include "lastframe.h"
#include "text.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>
#include <limits>

namespace {

// The key a character is typed with: Backspace, Enter, Tab and Escape for
// theirs, Ctrl and a letter for the other control characters.
QKeyEvent KeyEventOf(TKey key) {
    const QString text = QString::fromUcs4(&key, 1);
    switch (key) {
    case U'\b':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, text);
    case U'\r':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, text);
    case U'\t':
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, text);
    case 0x1B:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, text);
    default:
        break;
    }
    if (key >= 1 && key <= 26)
        return QKeyEvent(QEvent::KeyPress, Qt::Key_A + int(key) - 1, Qt::ControlModifier, text);
    return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
}

// Alt with a key that gives a printable character; AltGr is not Alt on X.
bool IsAltCombination(const QKeyEvent &event) {
    const QString text = event.text();
    return (event.modifiers() & Qt::AltModifier) && !(event.modifiers() & Qt::ControlModifier) &&
           !text.isEmpty() && text.at(0).isPrint();
}

// Backspace's character typed with another key (Ctrl+H).
bool IsBackspaceOfAnotherKey(const QKeyEvent &event) {
    return event.text() == QStringLiteral("\b") && event.key() != Qt::Key_Backspace;
}

// A pasted text as a single-line field takes it.
QString UpToLineBreak(const QString &text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.left(end - text.begin());
}

} // namespace

bool TButton::event(QEvent *event) {
    // Access keys ignore Shift, as on Windows: Alt+Shift+Q presses "&Q" too.
    // The text is in by the time the button is first shown.
    if (event->type() == QEvent::Polish && !shiftedAccessKey_) {
        const QKeySequence accessKey = QKeySequence::mnemonic(text());
        if (!accessKey.isEmpty())
            shiftedAccessKey_ = grabShortcut(QKeySequence(accessKey[0].toCombined() | Qt::SHIFT));
    }
    if (event->type() == QEvent::Shortcut && shiftedAccessKey_ &&
        static_cast<QShortcutEvent *>(event)->shortcutId() == shiftedAccessKey_) {
        animateClick();
        return true;
    }
    return QPushButton::event(event);
}

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    // Enter presses the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Dispatch([this] { OnClick(this); });
    });
}

void TButton::SetFocus() {
    MoveFocus(this);
}

void TButton::inputMethodEvent(QInputMethodEvent *event) {
    // A button takes no text: this was typed in the field, and reached the
    // input method before the focus left it.
    TakeLateInput(*event);
    event->accept();
}

TLabel::TLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void TLabel::SetFontColor(TColor color) {
    fontColor_ = color;
    ShowReadableColor();
}

void TLabel::ShowReadableColor() {
    // The label's own palette holds the color it shows; the window's holds the
    // theme's colors and the background the label is drawn on.
    // Each state of the window is chosen for with its own colors: a theme
    // dims the text of a window in the background (GTK's does), and a choice
    // made from one state's colors, while the window was in it, must not be
    // kept for the others.
    const QWidget *window = parentWidget();
    QPalette theme = window ? window->palette() : QApplication::palette(this);
    const QPalette::ColorRole backgroundRole = window ? window->backgroundRole() : QPalette::Window;
    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        theme.setCurrentColorGroup(group);
        const TColor shown =
            ReadableTextColor(fontColor_, FromQColor(theme.color(backgroundRole)),
                              [&](TColor color) { return FromQColor(ToQColor(color, theme)); });
        colors.setColor(group, QPalette::WindowText, ToQColor(shown, theme));
    }
    setPalette(colors); // no change, and so no new notice, when the colors stay
}

bool TLabel::event(QEvent *event) {
    // The layout gives the text only after the geometry, so size to it once the
    // label is about to be shown.
    if (event->type() == QEvent::Polish && autoSize_)
        resize(sizeHint());
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        ShowReadableColor();
    return handled;
}

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max()); // no limit, where Qt would stop at 32767
}

std::string TEdit::Text() const {
    return text().toStdString();
}

void TEdit::SetText(std::string_view text) {
    setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::size_t TEdit::GetTextLen() const {
    return Cp932Length(text());
}

void TEdit::keyPressEvent(QKeyEvent *event) {
    // An Alt combination is no typed character, though X gives it the
    // letter's text: it is the window's (an access key), as on Windows.
    if (IsAltCombination(*event)) {
        event->ignore();
        return;
    }
    // Delete moves the caret's neighbour away but is no character, though X
    // reports it with text; Backspace and control characters do count.
    if (event->text().isEmpty() || event->key() == Qt::Key_Delete || !OnKeyPress) {
        ApplyKey(event);
        return;
    }
    event->accept();
    const QList<uint> characters = event->text().toUcs4();
    QList<TKey> keys;
    for (const char32_t character : characters) {
        TKey key = character;
        if (KeyPressApplies(OnKeyPress, this, key))
            keys.append(key);
    }
    // The event itself, while the handler left it as it came: it keeps what
    // the keyboard said besides the text (Ctrl+C is Ctrl and C, not U+0003).
    // But Ctrl+H is Backspace's character, and deletes as Backspace does.
    if (!IsBackspaceOfAnotherKey(*event) && keys.size() == characters.size() &&
        std::equal(keys.begin(), keys.end(), characters.begin())) {
        ApplyKey(event);
        return;
    }
    for (const TKey key : keys) {
        QKeyEvent typed = KeyEventOf(key);
        ApplyKey(&typed);
    }
}

void TEdit::ApplyKey(QKeyEvent *event) {
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        InsertPasted(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event) {
    RememberField(*this);
    // Qt drops the selection here; the key that moved the focus away has yet
    // to be applied to it.
    const int start = selectionStart(), length = selectionLength();
    const bool caretAtStart = length > 0 && cursorPosition() == start;
    QLineEdit::focusOutEvent(event);
    if (length > 0 && !hasSelectedText()) {
        if (caretAtStart)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    }
}

void TEdit::contextMenuEvent(QContextMenuEvent *event) {
    // Qt's own entries, in a menu that closes as the program's windows do.
    QMenu *standard = createStandardContextMenu();
    auto *menu = new TClosesAfterItsFrame<QMenu>(this);
    menu->addActions(standard->actions());
    standard->setParent(menu, standard->windowFlags()); // it owns the entries
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's Paste entry would take the clipboard's every line.
    for (QAction *action : menu->actions())
        if (disconnect(action, &QAction::triggered, this, &QLineEdit::paste) ||
            disconnect(action, SIGNAL(triggered()), this, SLOT(paste())))
            connect(action, &QAction::triggered, this,
                    [this] { InsertPasted(QGuiApplication::clipboard()->text()); });
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event) {
    // X's middle-button paste of the selection.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        InsertPasted(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::InsertPasted(const QString &text) {
    insert(UpToLineBreak(text));
}

void TEdit::inputMethodEvent(QInputMethodEvent *event) {
    TakeInputMethod(*this, *event);
}

bool TEdit::TellsCharacters() const {
    return bool(OnKeyPress);
}

void TEdit::TypeCharacter(char32_t character, int replaceFrom, int replaceLength) {
    TKey key = character;
    const bool apply = KeyPressApplies(OnKeyPress, this, key);
    // A control character the handler left acts as its key does (a
    // Backspace deletes), as it would have typed on the keyboard.
    const bool asKey = apply && (key < U' ' || key == 0x7F);
    QInputMethodEvent step;
    step.setCommitString(apply && !asKey ? QString::fromUcs4(&key, 1) : QString(), replaceFrom,
                         replaceLength);
    QLineEdit::inputMethodEvent(&step);
    if (asKey) {
        QKeyEvent typed = KeyEventOf(key);
        ApplyKey(&typed);
    }
}

void TEdit::ApplyInputMethodEvent(QInputMethodEvent &event) {
    QLineEdit::inputMethodEvent(&event);
}

TShape::TShape(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::SetColor(TColor color) {
    if (color == color_)
        return;
    const TColor before = std::exchange(color_, color);
    update();
    TellColorChanged(this, before);
    emit colorChanged(color_);
}

void TShape::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(color_, palette()));
    // A one-pixel pen in the widget's own units: it grows with the screen's density.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
