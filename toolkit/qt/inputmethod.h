// What an input method's text does in the program: a commit is typed text,
// each of its characters typed into the field in turn, and a focus move asked
// for meanwhile waits until all of it is in; what it sends after the focus
// left a field still goes into that field; what it composes is committed as
// typed text before the focus leaves or a click lands. The controls call it;
// it reaches a field only through TInputMethodField.
#pragma once

#include <QObject>
#include <QString>

class QInputMethodEvent;
class QWidget;

// A field as an input method types into it.
class TInputMethodField {
public:
    // True when the field tells a handler of each character it receives.
    virtual bool TellsCharacters() const = 0;
    // Receives `character` as typed, its handler told first. The first of a
    // commit replaces `replaceLength` characters from `replaceFrom`, counted
    // from the caret.
    virtual void TypeCharacter(char32_t character, int replaceFrom, int replaceLength) = 0;
    // Applies `event` as a line edit does, telling no handler.
    virtual void ApplyInputMethodEvent(QInputMethodEvent &event) = 0;

protected:
    TInputMethodField() = default;
    ~TInputMethodField(); // no longer the last field
    TInputMethodField(const TInputMethodField &) = delete;
    TInputMethodField &operator=(const TInputMethodField &) = delete;

private:
    friend void TakeInputMethod(TInputMethodField &field, QInputMethodEvent &event);
    friend void CommitComposition(TInputMethodField &field);

    QString composition_; // what the input method is composing in the field
};

// What an input method sent `field`.
void TakeInputMethod(TInputMethodField &field, QInputMethodEvent &event);

// Commits what `field` composes into it, as typed text, and has the input
// method forget it.
void CommitComposition(TInputMethodField &field);

// The field the focus last left: where an input method's late messages belong.
void RememberField(TInputMethodField &field);

// What an input method sent a control that takes no text: it was typed in the
// last field before the focus left it, and goes there, an open composition
// committed with it.
void TakeLateInput(const QInputMethodEvent &event);

// Moves the focus to `target`, once the text being applied is in. The focused
// field first commits what it composes itself.
void MoveFocus(QWidget *target);

// As the focus leaves a field, Qt asks the input method to commit what it
// composes; since Qt 6.8, ibus answers with the engine's own choice, and
// anthy's is to drop it. A click, in any window of the program, first has the
// focused field commit its composition itself. The application installs it,
// since it must see every press.
class TCommitCompositionOnClick : public QObject {
protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
