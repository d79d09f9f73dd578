#include "inputmethod.h"

#include "controls.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <utility>

namespace {

int applying = 0;
QPointer<QWidget> deferredFocus;
QPointer<TEdit> lastField;

} // namespace

TInputMethodScope::TInputMethodScope() {
    ++applying;
}

TInputMethodScope::~TInputMethodScope() {
    if (--applying > 0 || !deferredFocus)
        return;
    QWidget *target = std::exchange(deferredFocus, nullptr);
    QMetaObject::invokeMethod(
        target, [target] { MoveFocus(target); }, Qt::QueuedConnection);
}

bool TInputMethodScope::DeferFocus(QWidget *target) {
    if (applying == 0)
        return false;
    deferredFocus = target;
    return true;
}

void MoveFocus(QWidget *target) {
    if (TInputMethodScope::DeferFocus(target))
        return;
    // Qt's focus change would reset the input method, throwing away what it
    // is still working on (the key that committed the last text may be
    // opening a new composition): a menu bar's focus change is the one that
    // leaves the input method alone.
    if (auto *field = qobject_cast<TEdit *>(QApplication::focusWidget()))
        field->CommitComposition();
    target->setFocus(Qt::MenuBarFocusReason);
}

void RememberField(TEdit *field) {
    lastField = field;
}

TEdit *LastField() {
    return lastField;
}

bool TCommitCompositionOnClick::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && object->isWindowType())
        if (auto *field = qobject_cast<TEdit *>(QApplication::focusWidget()))
            field->CommitComposition();
    return false;
}
