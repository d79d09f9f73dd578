// The code field: every character reaches OnKeyPress before the field applies
// the key the handler left, on the keyboard and the input method's path alike;
// a key that moves the focus still acts on the selection; a paste stops at the
// first line break.
#include "testing.h"

#include "controls.h"
#include "formfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMessageBox>

#include <stdexcept>

namespace {

// A field whose key handler moves the focus to a button at five characters,
// as the main window's does, before the field applies the key.
struct FieldFixture {
    FieldFixture() {
        edit = new TEdit(&window);
        button = new TButton(&window);
        // Runs before the key is applied, so it counts the text as it stood: with "12345" the
        // first key already moves the focus, with "ab" or "az" it stays in the field.
        edit->OnKeyPress = [this](TObject *, TKey &) {
            if (edit->GetTextLen() == 5)
                button->SetFocus();
        };
        window.show();
        // A widget gets the keyboard focus only in an active window, so the window is activated
        // before setFocus.
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    QWidget window;
    // Both controls are children of the window, which deletes them; the pointers are good for as
    // long as the fixture lives.
    TEdit *edit;
    TButton *button;
};

} // namespace

// Drives real controls with sent events and compares the field's text afterwards. The first test
// uses the bound form, which records the keys its handler saw; the others build a new FieldFixture
// for each row, so text, caret and focus start afresh. The clipboard belongs to the whole
// application, so the tests that read it set it first.
class TestField : public QObject {
    Q_OBJECT

private slots:
    void keyPressSeesEveryCharacterFirst();
    void keyLeftByTheHandlerIsApplied_data();
    void keyLeftByTheHandlerIsApplied();
    void keyThatMovesTheFocusActsOnTheSelection_data();
    void keyThatMovesTheFocusActsOnTheSelection();
    void pasteStopsAtTheFirstLineBreak_data();
    void pasteStopsAtTheFirstLineBreak();
};

// Traced from "ab" with the caret at the end: c gives "abc", Backspace "ab", and x is dropped.
// Left then puts the caret before b and Delete removes it, leaving "a". Those last two keys thus
// show in the text but not in the recorded keys.
void TestField::keyPressSeesEveryCharacterFirst() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    form.edit->SetText("ab");
    form.edit->setCursorPosition(2);
    TypeText(form.edit, "c\bx");                // x is dropped by the handler
    QTest::keyClick(form.edit, Qt::Key_Left);   // no character
    QTest::keyClick(form.edit, Qt::Key_Delete); // no character, though X gives it text
    QCOMPARE(form.keys, QList<TKey>({U'c', U'\b', U'x'}));
    QCOMPARE(QString::fromStdString(form.edit->Text()), QString("a"));
}

void TestField::keyLeftByTheHandlerIsApplied_data() {
    QTest::addColumn<bool>("inputMethod"); // else typed on the keyboard
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // the field's, from "ab" with the caret at its end
    QTest::addColumn<int>("failures"); // error boxes shown
    // Both paths get the same expectations, so a difference between them fails a row: six cases on
    // two paths, and one more for the keyboard below.
    for (const bool inputMethod : {false, true}) {
        const char *path = inputMethod ? "input method" : "keyboard";
        // The handler makes "x" "色", drops "y", makes "z" a Backspace, fails on "!".
        QTest::addRow("%s: left as it came", path) << inputMethod << "c"
                                                   << "abc" << 0;
        QTest::addRow("%s: changed", path) << inputMethod << "x"
                                           << "ab色" << 0;
        QTest::addRow("%s: dropped", path) << inputMethod << "y"
                                           << "ab" << 0;
        QTest::addRow("%s: changed into Backspace", path) << inputMethod << "z"
                                                          << "a" << 0;
        QTest::addRow("%s: the handler failed", path) << inputMethod << "!"
                                                      << "ab" << 1;
        // Step by step: c gives "abc", x adds "色", y adds nothing, z deletes the "色", "!" shows
        // one box and adds nothing, d gives "abcd". A failure in the middle must not stop the
        // characters after it.
        QTest::addRow("%s: several, each its own", path) << inputMethod << "cxyz!d"
                                                         << "abcd" << 1;
    }
    // Backspace typed is a character too; changed, it deletes nothing.
    QTest::newRow("keyboard: Backspace changed into a letter") << false << "\b"
                                                               << "abB" << 0;
}

void TestField::keyLeftByTheHandlerIsApplied() {
    QFETCH(bool, inputMethod);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, failures);
    FieldFixture field;
    // Takes the place of the fixture's handler, so the focus stays in the field here. Setting the
    // key to 0 drops the character.
    field.edit->OnKeyPress = [](TObject *, TKey &key) {
        if (key == U'x')
            key = U'色';
        else if (key == U'y')
            key = 0;
        else if (key == U'z')
            key = U'\b';
        else if (key == U'\b')
            key = U'B';
        else if (key == U'!')
            throw std::runtime_error("押せません");
    };
    field.edit->SetText("ab");
    field.edit->setCursorPosition(2);
    // In place before the first character is sent, so a box raised by the throwing handler is
    // answered with Ok, and its count can be compared at the end.
    ScriptedDialogs dialogs([](QDialog &) { return int(QMessageBox::Ok); });
    if (inputMethod) {
        QInputMethodEvent commit;
        // The whole string comes in one event. For "cxyz!d" the field itself has to split it, so
        // that the handler gets six separate characters.
        commit.setCommitString(typed);
        QApplication::sendEvent(field.edit, &commit);
    } else {
        TypeText(field.edit, typed);
    }
    QCOMPARE(field.edit->text(), text);
    QCOMPARE(dialogs.count(), failures);
}

void TestField::keyThatMovesTheFocusActsOnTheSelection_data() {
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength"); // negative: the caret at the selection's start
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("keyText"); // as X reports it
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("typing replaces all, caret at start") << 5 << -5 << Qt::Key_9 << "9"
                                                         << "9"
                                                         << ""
                                                         << "before";
    QTest::newRow("typing replaces all, caret at end") << 0 << 5 << Qt::Key_9 << "9"
                                                       << "9"
                                                       << ""
                                                       << "before";
    // Positions 1 to 3 of "12345" are "234", so the x lands between 1 and 5.
    QTest::newRow("typing replaces a part") << 1 << 3 << Qt::Key_X << "x"
                                            << "1x5"
                                            << ""
                                            << "before";
    QTest::newRow("Ctrl+C copies and keeps the selection") << 5 << -5 << Qt::Key_C << "\x03"
                                                           << "12345"
                                                           << "12345"
                                                           << "12345";
    QTest::newRow("Ctrl+X cuts") << 0 << 5 << Qt::Key_X << "\x18"
                                 << ""
                                 << ""
                                 << "12345";
    QTest::newRow("Ctrl+V pastes over the selection") << 1 << 3 << Qt::Key_V << "\x16"
                                                      << "1before5"
                                                      << ""
                                                      << "before";
    QTest::newRow("Backspace deletes the selection") << 0 << 5 << Qt::Key_Backspace << "\b"
                                                     << ""
                                                     << ""
                                                     << "before";
}

void TestField::keyThatMovesTheFocusActsOnTheSelection() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(Qt::Key, key);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    FieldFixture field;
    // A known content, which tells a key that leaves the clipboard alone from one that overwrites
    // it.
    QGuiApplication::clipboard()->setText("before");
    // Five characters, the length at which the fixture's handler moves the focus, so the very
    // first key does it.
    field.edit->SetText("12345");
    field.edit->setSelection(selectFrom, selectLength);
    // Ctrl is read off the key's text: "\x16" lies below the space, so V is sent with Ctrl, while
    // "9" goes without. Backspace has a control character as its text too, but is a plain key and
    // has to be left out.
    const Qt::KeyboardModifiers modifiers =
        keyText.size() == 1 && keyText[0] < u' ' && key != Qt::Key_Backspace ? Qt::ControlModifier
                                                                             : Qt::NoModifier;
    // Sent with its text spelled out, and to the field by name: by the time of the release the
    // focus is already on the button.
    QTest::sendKeyEvent(QTest::Press, field.edit, key, keyText, modifiers);
    QTest::sendKeyEvent(QTest::Release, field.edit, key, keyText, modifiers);
    // Without the move of the focus, the comparisons below would say nothing about the case under
    // test.
    QCOMPARE(QApplication::focusWidget(), field.button);
    QCOMPARE(QString::fromStdString(field.edit->Text()), text);
    QCOMPARE(field.edit->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestField::pasteStopsAtTheFirstLineBreak_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken"); // what the field takes of it
    // Only \n and \r end a paste. The tab, the spaces at both ends, the no-break space, U+2028 and
    // NUL are all taken as they are. The explicit length of 5 keeps the text after the NUL, where
    // a plain C string would end.
    const QList<QPair<QString, QString>> pastes = {
        {"0000FF\n", "0000FF"},
        {"zz\r\nyy", "zz"},
        {"a\rb", "a"},
        {"\nignored", ""},
        {"no break", "no break"},
        {" \t x\u00A0\u2028 ", " \t x\u00A0\u2028 "},
        {QString::fromUtf8("AB\0CD", 5), QString::fromUtf8("AB\0CD", 5)},
    };
    // Seven texts pasted in three ways make 21 rows, all held to the same result for the same
    // text.
    for (const QString how : {"Ctrl+V", "Shift+Insert", "context menu"})
        for (const auto &[pasted, taken] : pastes) {
            // The row's name passes through "%s", which would stop at a NUL, so that and the
            // breaks are written as escapes.
            QString name = pasted;
            name.replace('\n', "\\n")
                .replace('\r', "\\r")
                .replace('\t', "\\t")
                .replace(QChar(0), "\\0");
            QTest::addRow("%s \"%s\"", qPrintable(how), qPrintable(name)) << how << pasted << taken;
        }
}

void TestField::pasteStopsAtTheFirstLineBreak() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(QString, taken);
    FieldFixture field;
    // Pasted between two characters, over nothing selected.
    field.edit->SetText("az");
    // With a character on either side, anything lost or added at the ends shows: "zz\r\nyy" must
    // give "azzz", and "\nignored" leaves "az".
    field.edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(pasted);
    if (how == "Ctrl+V") {
        QTest::sendKeyEvent(QTest::Press, field.edit, Qt::Key_V, "\x16", Qt::ControlModifier);
    } else if (how == "Shift+Insert") {
        QTest::keyClick(field.edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // A context menu asked for from the keyboard, sent straight to the field. The menu is then
        // looked up among the field's children.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    field.edit->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(field.edit, &menuEvent);
        auto *menu = field.edit->findChild<QMenu *>();
        QVERIFY(menu);
        // Qt puts the shortcut after a tab in the entry's text. Matching on that finds Paste
        // whatever language its label is in.
        const QString pasteKey =
            '\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().endsWith(pasteKey))
                paste = action;
        // The entry is enabled only when the clipboard holds text, which is why the clipboard was
        // filled before the menu was opened.
        QVERIFY2(paste && paste->isEnabled(), "no Paste entry in the field's menu");
        // Triggering the action does not go through the menu, which stays open until it is closed
        // here.
        paste->trigger();
        menu->close();
    }
    QCOMPARE(field.edit->text(), "a" + taken + "z");
}

TAVRELLO_TEST_MAIN(TestField)
#include "tst_field.moc"
