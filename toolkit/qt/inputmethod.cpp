#include "inputmethod.h"

#include "controls.h"
#include "deferral.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace {

TFocusDeferral<QPointer<QWidget>> deferral([](QPointer<QWidget> target) {
    QMetaObject::invokeMethod(
        target, [target] { MoveFocus(target); }, Qt::QueuedConnection);
});
QPointer<TEdit> lastField;

} // namespace

TInputMethodScope::TInputMethodScope() {
    deferral.Enter();
}

TInputMethodScope::~TInputMethodScope() {
    deferral.Leave();
}

bool TInputMethodScope::DeferFocus(QWidget *target) {
    return deferral.Defer(target);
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
