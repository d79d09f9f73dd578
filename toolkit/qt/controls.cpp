#include "controls.h"

#include "ansi.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// A pasted text as a single-line field takes it.
QString UpToLineBreak(const QString &text) {
    const auto end =
        std::find_if(text.begin(), text.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return text.left(end - text.begin());
}

} // namespace

TButton::TButton(QWidget *parent) : QPushButton(parent) {
    // Enter presses the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            Dispatch([this] { OnClick(this); });
    });
}

void TButton::SetFocus() {
    setFocus(Qt::OtherFocusReason);
}

TLabel::TLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void TLabel::setFontColor(TColor color) {
    fontColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, ToQColor(color, colors));
    setPalette(colors);
}

bool TLabel::event(QEvent *event) {
    // The layout gives the text only after the geometry, so size to it once the
    // label is about to be shown.
    if (event->type() == QEvent::Polish && autoSize_)
        resize(sizeHint());
    return QLabel::event(event);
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
    return AnsiLength(text());
}

bool TEdit::NotifyKeys(const QString &characters) {
    if (!OnKeyPress)
        return true;
    bool apply = true;
    for (char32_t character : characters.toUcs4()) {
        TKey key = character;
        apply = Dispatch([&] { OnKeyPress(this, key); }) && key != 0 && apply;
    }
    return apply;
}

void TEdit::keyPressEvent(QKeyEvent *event) {
    // Delete moves the caret's neighbour away but is no character, though X
    // reports it with text; Backspace and control characters do count.
    const bool isCharacter = !event->text().isEmpty() && event->key() != Qt::Key_Delete;
    if (isCharacter && !NotifyKeys(event->text())) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        InsertPasted(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent *event) {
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
    QMenu *menu = createStandardContextMenu();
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
    if (!event->commitString().isEmpty() && !NotifyKeys(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

TShape::TShape(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::setColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    update();
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
    QAccessibleValueChangeEvent value(this, QString::fromStdString(ColorToCode(color_)));
    QAccessible::updateAccessibility(&value);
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
