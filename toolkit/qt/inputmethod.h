// What the controls need of an input method: the rule that a focus change
// asked for while the field applies an input method's text waits until all of
// that text is in, the field its late messages belong to, and the commit of an
// open composition before a click.
#pragma once

#include <QObject>

class QWidget;
class TEdit;

// While the field applies what an input method sent, a focus change waits
// until all of it is in: made inside, it would call back into the input method
// (it commits an open composition as the focus leaves) from within its own
// call. As the last scope ends, the move is posted to the control it concerns.
class TInputMethodScope {
public:
    TInputMethodScope();
    ~TInputMethodScope();
    TInputMethodScope(const TInputMethodScope &) = delete;
    TInputMethodScope &operator=(const TInputMethodScope &) = delete;

    // True, keeping `target` to focus afterwards, while some field is applying
    // an input method's text.
    static bool DeferFocus(QWidget *target);
};

// Moves the focus to `target`, or has it wait as TInputMethodScope says. The
// focused field first commits what it composes itself.
void MoveFocus(QWidget *target);

// The field that last had the focus: where an input method's late messages
// belong once the focus has left it. None once that field is gone.
void RememberField(TEdit *field);
TEdit *LastField();

// As the focus leaves a field, Qt asks the input method to commit what it
// composes; since Qt 6.8, ibus answers with the engine's own choice, and
// anthy's is to drop it. A click, in any window of the program, first has the
// focused field commit its composition itself. The application installs it,
// since it must see every press.
class TCommitCompositionOnClick : public QObject {
protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
