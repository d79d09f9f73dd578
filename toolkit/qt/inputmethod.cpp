#include "inputmethod.h"

#include "deferral.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QPointer>
#include <QWidget>

namespace {

TFocusDeferral<QPointer<QWidget>> deferral([](QPointer<QWidget> target) {
    QMetaObject::invokeMethod(
        target, [target] { MoveFocus(target); }, Qt::QueuedConnection);
});
TInputMethodField *lastField = nullptr;
// The input method is forgetting what a field has already taken.
bool forgetting = false;

// Has the input method forget what it composes: what it sends meanwhile is
// what the field has taken already.
void ResetInputMethod() {
    forgetting = true;
    QGuiApplication::inputMethod()->reset();
    forgetting = false;
}

TInputMethodField *FocusedField() {
    return dynamic_cast<TInputMethodField *>(QApplication::focusWidget());
}

} // namespace

TInputMethodField::~TInputMethodField() {
    if (lastField == this)
        lastField = nullptr;
}

void TakeInputMethod(TInputMethodField &field, QInputMethodEvent &event) {
    if (forgetting) {
        event.accept();
        return;
    }
    const TFocusDeferral<QPointer<QWidget>>::TScope applying(deferral);
    field.composition_ = event.preeditString();
    const QString commit = event.commitString();
    if (commit.isEmpty() || !field.TellsCharacters()) {
        field.ApplyInputMethodEvent(event);
        return;
    }
    // A commit is typed text: each of its characters is told to the handler
    // with the earlier ones already in the field.
    int replaceFrom = event.replacementStart(), replaceLength = event.replacementLength();
    for (char32_t character : commit.toUcs4()) {
        field.TypeCharacter(character, replaceFrom, replaceLength);
        replaceFrom = replaceLength = 0;
    }
    QInputMethodEvent composition(event.preeditString(), event.attributes());
    field.ApplyInputMethodEvent(composition);
    event.accept();
}

void CommitComposition(TInputMethodField &field) {
    if (field.composition_.isEmpty())
        return;
    // The input method forgets it first: what it sends while forgetting (fcitx5
    // commits it, Qt 6.8's ibus clears it) is the composition the field takes.
    const QString text = field.composition_;
    ResetInputMethod();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    TakeInputMethod(field, commit);
}

void RememberField(TInputMethodField &field) {
    lastField = &field;
}

void TakeLateInput(const QInputMethodEvent &event) {
    // The composition cannot go on without the focus: what it holds is
    // committed with the rest. The input method then forgets it, and what it
    // sends back while forgetting is the same text again.
    if (!lastField || forgetting)
        return;
    const QString text = event.commitString() + event.preeditString();
    if (text.isEmpty())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(text, event.replacementStart(), event.replacementLength());
    TakeInputMethod(*lastField, commit);
    ResetInputMethod();
}

void MoveFocus(QWidget *target) {
    if (deferral.Defer(target))
        return;
    // Qt's focus change would reset the input method, throwing away what it
    // is still working on (the key that committed the last text may be
    // opening a new composition): a menu bar's focus change is the one that
    // leaves the input method alone.
    if (TInputMethodField *field = FocusedField())
        CommitComposition(*field);
    target->setFocus(Qt::MenuBarFocusReason);
}

bool TCommitCompositionOnClick::eventFilter(QObject *object, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && object->isWindowType())
        if (TInputMethodField *field = FocusedField())
            CommitComposition(*field);
    return false;
}
