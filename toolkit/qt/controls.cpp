#include "controls.h"

#include "accessibility.h"
#include "ansi.h"
#include "contrast.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// While the field applies what an input method sent, a focus change would call
// back into the input method (it commits an open composition as the focus
// leaves) from inside its own call; such a change waits for the event's end.
int applyingInputMethod = 0;
QPointer<QWidget> focusAfterInputMethod;

// The field that last had the focus: where an input method's late messages
// belong once the focus has left it.
QPointer<TEdit> lastField;

// As the focus leaves a field, Qt asks the input method to commit what it
// composes; since Qt 6.8, ibus answers with the engine's own choice, and
// anthy's is to drop it. A click, in any window of the program, first has the
// field commit its composition itself.
class CommitCompositionOnClick : public QObject {
protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress && object->isWindowType())
            if (auto *field = qobject_cast<TEdit *>(QApplication::focusWidget()))
                field->CommitComposition();
        return false;
    }
};

void MoveFocus(QWidget *target) {
    if (applyingInputMethod > 0) {
        focusAfterInputMethod = target;
        return;
    }
    // The field commits what it composes itself (see CommitCompositionOnClick).
    // Qt's focus change would then reset the input method, throwing away what
    // it is still working on (the key that committed the last text may be
    // opening a new composition): a menu bar's focus change is the one that
    // leaves the input method alone.
    if (auto *field = qobject_cast<TEdit *>(QApplication::focusWidget()))
        field->CommitComposition();
    target->setFocus(Qt::MenuBarFocusReason);
}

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
    MoveFocus(this);
}

void TButton::inputMethodEvent(QInputMethodEvent *event) {
    // A button takes no text: this was typed in the field, and reached the
    // input method before the focus left it.
    if (lastField)
        lastField->TakeLateInput(*event);
    event->accept();
}

TLabel::TLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void TLabel::setFontColor(TColor color) {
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
        const TColor shown = ReadableColor(FromQColor(ToQColor(fontColor_, theme)),
                                           FromQColor(theme.color(backgroundRole)),
                                           {FromQColor(theme.color(QPalette::Link)),
                                            FromQColor(theme.color(QPalette::WindowText))});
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
    const auto filterName = QStringLiteral("commitCompositionOnClick");
    if (!qApp->findChild<QObject *>(filterName, Qt::FindDirectChildrenOnly)) {
        auto *filter = new CommitCompositionOnClick;
        filter->setObjectName(filterName);
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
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
    lastField = this;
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
    if (inputMethodForgetting_) {
        event->accept();
        return;
    }
    ++applyingInputMethod;
    composition_ = event->preeditString();
    composing_ = !composition_.isEmpty();
    const QString commit = event->commitString();
    if (commit.isEmpty() || !OnKeyPress) {
        QLineEdit::inputMethodEvent(event);
    } else {
        // A commit is typed text: each of its characters is told to the handler
        // with the earlier ones already in the field.
        int replaceFrom = event->replacementStart(), replaceLength = event->replacementLength();
        for (char32_t character : commit.toUcs4()) {
            TKey key = character;
            const bool apply =
                Dispatch([&] { OnKeyPress(this, key); }) && key != 0 && key <= 0x10FFFF;
            QInputMethodEvent step;
            step.setCommitString(apply ? QString::fromUcs4(&key, 1) : QString(), replaceFrom,
                                 replaceLength);
            replaceFrom = replaceLength = 0;
            QLineEdit::inputMethodEvent(&step);
        }
        QInputMethodEvent composition(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&composition);
        event->accept();
    }
    if (--applyingInputMethod == 0 && focusAfterInputMethod) {
        QWidget *target = std::exchange(focusAfterInputMethod, nullptr);
        QMetaObject::invokeMethod(
            target, [target] { MoveFocus(target); }, Qt::QueuedConnection);
    }
}

void TEdit::CommitComposition() {
    if (!composing_)
        return;
    // The input method forgets it first: what it sends while forgetting (fcitx5
    // commits it, Qt 6.8's ibus clears it) is the composition the field takes.
    const QString text = composition_;
    inputMethodForgetting_ = true;
    QGuiApplication::inputMethod()->reset();
    inputMethodForgetting_ = false;
    QInputMethodEvent commit;
    commit.setCommitString(text);
    inputMethodEvent(&commit);
}

void TEdit::TakeLateInput(const QInputMethodEvent &event) {
    // The composition cannot go on without the focus: what it holds is
    // committed with the rest. The input method then forgets it, and what it
    // sends back while forgetting is the same text again.
    if (inputMethodForgetting_)
        return;
    const QString text = event.commitString() + event.preeditString();
    if (text.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(text, event.replacementStart(), event.replacementLength());
    inputMethodEvent(&commit);
    inputMethodForgetting_ = true;
    QGuiApplication::inputMethod()->reset();
    inputMethodForgetting_ = false;
}

TShape::TShape(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TShape::setColor(TColor color) {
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
