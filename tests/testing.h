// What the widget tests share: a running application, and scripted answers to
// the modal dialogs that the program would otherwise wait on.
#pragma once

#include "application.h"
#include "modal.h"

#include <QDialog>
#include <QList>
#include <QTest>

#include <functional>

// Plays the user's part for every modal dialog until destroyed, answering each
// with `answer`, and records what each dialog showed.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(std::function<int(QDialog &)> answer);
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    int count() const { return count_; }

private:
    TModalRunner previous_;
    int count_ = 0;
};

// Types `text` into `widget` one character at a time, as a keyboard would;
// "\b" is Backspace.
void TypeText(QWidget *widget, const QString &text);

// A main() that brings up the application object before the test object runs.
#define TAVRELLO_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[]) {                                                             \
        TApplication application(argc, argv);                                                      \
        application.SetTitle("カラーコード変換");                                                  \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
