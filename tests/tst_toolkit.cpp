/*
 * Drives the Qt controls, form, error box and session checks the way a user or desktop would, with
 * synthetic keys, clicks, input method commits and pastes. Two fixtures supply the windows: one
 * builds a form from a layout and binds it by name, the other is a bare window with a field and a
 * button for key handling. Each data function fills a table whose rows its partner fetches one at
 * a time, with fixtures built afresh for each row. Dialogs are answered by a script that has to be
 * in place before the event that raises them. The last tests use temporary folders and a real
 * socket file instead of widgets.
 */
#include "testing.h"

#include "colorcode.h"
#include "controls.h"
#include "environment.h"
#include "errorbox.h"
#include "form.h"
#include "layout.h"
#include "text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// The smallest form whose controls name handlers: one button, one field, each
// event bound to the name given (none when empty), tab order unlike creation.
struct FixtureLayout {
    // The two names are the only part that varies between tests; geometry and text are fixed, so
    // the size and position checks can use plain numbers.
    FixtureLayout(const char *clickName, const char *keyName)
        : controls{{
              {.kind = TControlClass::Button,
               .name = "button",
               .geometry = TLayoutRect{8, 8, 75, 25},
               .text = "押す",
               .onClick = clickName},
              {.kind = TControlClass::Edit,
               .name = "edit",
               .geometry = TLayoutRect{8, 40, 65, 20},
               .onKeyPress = keyName},
          }},
          layout{.name = "Fixture",
                 .geometry = TLayoutRect{0, 0, 200, 100},
                 .controls = controls,
                 .tabOrder = tabOrder} {}

    // The reverse of creation order, so that focus on the field can only come from the tab order
    // and not from the button having been made first.
    static constexpr std::string_view tabOrder[] = {"edit", "button"};
    // Declared before the layout because members are initialised in declaration order and the
    // layout's initialiser reads this array.
    std::array<TLayoutControl, 2> controls;
    TLayout layout;
};

// The layout's data first, so that it outlives the window built from it.
class FixtureForm : private FixtureLayout, public TForm {
public:
    // Bases are built in the order the class lists them, so the layout is complete when TForm
    // reads it. The name is qualified because QWidget has a layout() too.
    FixtureForm(const char *clickName, const char *keyName)
        : FixtureLayout(clickName, keyName), TForm(FixtureLayout::layout) {}
    // Binds the form's own two fields, the normal case; the binding table calls the other overload
    // with fields of its own.
    void Bind() { Bind({{"button", &button}, {"edit", &edit}}); }
    // Throws std::logic_error when fields or handlers do not match the layout. Both handlers are
    // offered on each call, so a layout that names only one of them is refused, which one row of
    // the binding table relies on.
    void Bind(const std::vector<TControlField> &fields) {
        BindControls(fields);
        BindEvents<FixtureForm>({
            {"buttonClick", &FixtureForm::buttonClick},
            {"editKeyPress", &FixtureForm::editKeyPress},
        });
    }
    // The sender is recorded before the throw, so a click that fails still leaves its trace.
    void buttonClick(TObject *sender) {
        clickedBy = sender;
        if (failClick)
            throw std::runtime_error("押せません");
    }
    // The key is recorded as it came, before x is set to 0, so keys also lists what the handler
    // drops. Setting the key to 0 means the field gets nothing to apply.
    void editKeyPress(TObject *, TKey &key) {
        keys.append(key);
        if (key == U'x')
            key = 0;
    }

    // Null until Bind() without arguments fills them; when a test passes other fields to Bind,
    // these two stay null.
    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TObject *clickedBy = nullptr;
    bool failClick = false;
    QList<TKey> keys;
};

// A field whose key handler moves the focus to a button at five characters,
// as the main window's does, before the field applies the key.
struct FieldFixture {
    // The window is shown and made active before the field asks for focus, since a widget in an
    // inactive window does not become the application's focus widget. The two controls are
    // children of the window and go with it.
    FieldFixture() {
        edit = new TEdit(&window);
        button = new TButton(&window);
        // Runs before the key takes effect, so the length is the one before the key: with "12345"
        // in the field, the next key moves the focus and must still act on the field. Tests that
        // need another rule replace this handler.
        edit->OnKeyPress = [this](TObject *, TKey &) {
            if (edit->GetTextLen() == 5)
                button->SetFocus();
        };
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    QWidget window;
    TEdit *edit;
    TButton *button;
};

// Where the binding table's fields point: kept from row to row, reset by each.
struct BoundFields {
    // The table's rows store the addresses of these pointers, and rows are built before any test
    // body runs, so they need static storage and cannot be locals of the test. The label is there
    // only to ask for a control of the wrong class.
    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TLabel *label = nullptr;
} bound;

} // namespace

// Lets QTest::addColumn and QFETCH carry the type through the test tables.
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::vector<TControlField>)

// The Qt toolkit, unit by unit. The rules it shares with the Win32 toolkit are
// tested in tst_contract.cpp; here, one row each shows that Qt passes them on.
class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    // Colors and texts at Qt's edge
    void systemColorsResolveThroughThePalette();
    void cp932Length_data();
    void cp932Length();

    // The form: built from its layout, its fields and handlers bound by name
    void layoutBuildsControlsAndFocusesTheFirstTabStop();
    void binding_data();
    void binding();

    // The field
    void keyPressSeesEveryCharacterFirst();
    void keyLeftByTheHandlerIsApplied_data();
    void keyLeftByTheHandlerIsApplied();
    void keyThatMovesTheFocusActsOnTheSelection_data();
    void keyThatMovesTheFocusActsOnTheSelection();
    void pasteStopsAtTheFirstLineBreak_data();
    void pasteStopsAtTheFirstLineBreak();

    // A handler's failure and the error box
    void handlerFailureReachesTheErrorBoxOnce();
    void failureMessageShownWhole_data();
    void failureMessageShownWhole();

    // The session the program starts in
    void usableRuntimeFolder_data();
    void usableRuntimeFolder();
    void sessionBusMissing_data();
    void sessionBusMissing();
};

// Colors and texts at Qt's edge

void TestToolkit::systemColorsResolveThroughThePalette() {
    // Set to values unlike any usual theme, so a match shows the color was read from the palette
    // passed in.
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
    QCOMPARE(ToQColor(clBtnFace, palette), QColor(1, 2, 3));
    QCOMPARE(ToQColor(clWindowText, palette), QColor(4, 5, 6));
    // A TColor holds blue, green and red from high byte to low, so 0xFF alone is pure red.
    QCOMPARE(ToQColor(0x000000FF, palette), QColor(255, 0, 0));        // red is the low byte
    QCOMPARE(ToQColor(0x12345678, palette), QColor(0x78, 0x56, 0x34)); // top byte ignored
    // The way back: red 0x11 lands in the low byte, blue 0x33 in the third, and the top byte is
    // zero.
    QCOMPARE(FromQColor(QColor(0x11, 0x22, 0x33)), TColor(0x00332211));
}

// The same eight rows as in tst_text.cpp; a change to an expected length belongs in both.
void TestToolkit::cp932Length_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ASCII") << "0000FF" << 6;
    QTest::newRow("full-width letters") << "ＡＢ" << 4;
    QTest::newRow("kanji") << "色" << 2;
    QTest::newRow("half-width katakana") << "ｱｲｳ" << 3;
    QTest::newRow("mixed") << "ｱ色A" << 4;
    // Two UTF-16 units in the QString, yet one character and therefore one ?.
    QTest::newRow("not in CP932 becomes ?") << "😀" << 1;
    QTest::newRow("combining accent not in CP932") << "e\u0301" << 2;
}

void TestToolkit::cp932Length() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Cp932Length(text), std::size_t(bytes));
}

// The form: built from its layout, its fields and handlers bound by name

void TestToolkit::layoutBuildsControlsAndFocusesTheFirstTabStop() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    QCOMPARE(form.size(), QSize(200, 100));
    QCOMPARE(form.button->geometry(), QRect(8, 8, 75, 25));
    QCOMPARE(form.button->text(), QString("押す"));
    QCOMPARE(form.edit->geometry(), QRect(8, 40, 65, 20));
    // The first tab stop has the focus, though the layout created it last.
    form.show();
    // Needed before the focus check: until the window is active the application has no focus
    // widget.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.edit);
}

// Two rows hold two faults at once and so fix which is reported first. The name edt also leaves
// edit without a field, and buttonClik also leaves the handler buttonClick unused; in both the
// unknown name is what the message gives.
void TestToolkit::binding_data() {
    QTest::addColumn<std::vector<TControlField>>("fields");
    QTest::addColumn<QByteArray>("onClick");    // the handler the layout names for the button
    QTest::addColumn<QByteArray>("onKeyPress"); // and for the field; empty: none
    QTest::addColumn<QString>("refusal");       // empty: all bound
    const std::vector<TControlField> both = {{"button", &bound.button}, {"edit", &bound.edit}};
    QTest::newRow("all bound") << both << QByteArray("buttonClick") << QByteArray("editKeyPress")
                               << "";
    QTest::newRow("a name the layout does not have")
        << std::vector<TControlField>{{"button", &bound.button}, {"edt", &bound.edit}}
        << QByteArray("buttonClick") << QByteArray("editKeyPress")
        << "no control edt in the layout, or bound twice";
    QTest::newRow("a control of another class")
        << std::vector<TControlField>{{"button", &bound.label}, {"edit", &bound.edit}}
        << QByteArray("buttonClick") << QByteArray("editKeyPress")
        << "control button is of another class";
    QTest::newRow("a control no field takes")
        << std::vector<TControlField>{{"button", &bound.button}} << QByteArray("buttonClick")
        << QByteArray("editKeyPress") << "control edit of the layout is bound to no field";
    // The first entry takes edit, so the second finds it gone. That is why the message is shared
    // with the row for an unknown name.
    QTest::newRow("one control bound twice")
        << std::vector<TControlField>{{"button", &bound.button},
                                      {"edit", &bound.edit},
                                      {"edit", &bound.edit}}
        << QByteArray("buttonClick") << QByteArray("editKeyPress")
        << "no control edit in the layout, or bound twice";
    // What the layout names reaches the shared rule, and only that.
    QTest::newRow("the layout names a missing handler")
        << both << QByteArray("buttonClik") << QByteArray("editKeyPress")
        << "no handler buttonClik for button.OnClick";
    QTest::newRow("a control that names none, a handler bound to nothing")
        << both << QByteArray("buttonClick") << QByteArray()
        << "handler editKeyPress is bound to nothing in the layout";
}

void TestToolkit::binding() {
    QFETCH(std::vector<TControlField>, fields);
    QFETCH(QByteArray, onClick);
    QFETCH(QByteArray, onKeyPress);
    QFETCH(QString, refusal);
    // The pointers outlive a row, so a control of the previous row's destroyed form would
    // otherwise still be in them.
    bound = {};
    // Built outside the try block: only a refusal by Bind counts, and an exception from the
    // constructor fails the test. The byte arrays the names point into live until the test
    // returns.
    FixtureForm form(onClick.constData(), onKeyPress.constData());
    QString refused;
    try {
        form.Bind(fields);
    } catch (const std::logic_error &error) {
        refused = error.what();
    }
    // Nothing thrown leaves refused empty, so this one comparison covers the accepted row as well
    // as the refused ones.
    QCOMPARE(refused, refusal);
    if (!refusal.isEmpty())
        return;
    QCOMPARE(bound.button, form.findChild<TButton *>("button"));
    QCOMPARE(bound.edit, form.findChild<TEdit *>("edit"));
    // Shows that the handler is really connected and receives the button itself as its sender.
    QTest::mouseClick(bound.button, Qt::LeftButton);
    QCOMPARE(form.clickedBy, bound.button);
}

// The field

void TestToolkit::keyPressSeesEveryCharacterFirst() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    form.edit->SetText("ab");
    form.edit->setCursorPosition(2);
    // From "ab": c gives "abc", Backspace takes it back to "ab", and x changes nothing.
    TypeText(form.edit, "c\bx");                // x is dropped by the handler
    // Moves the caret from 2 to 1, so the Delete that follows removes b and leaves "a". Both keys
    // act on the field without reaching the handler.
    QTest::keyClick(form.edit, Qt::Key_Left);   // no character
    QTest::keyClick(form.edit, Qt::Key_Delete); // no character, though X gives it text
    QCOMPARE(form.keys, QList<TKey>({U'c', U'\b', U'x'}));
    QCOMPARE(QString::fromStdString(form.edit->Text()), QString("a"));
}

void TestToolkit::keyLeftByTheHandlerIsApplied_data() {
    QTest::addColumn<bool>("inputMethod"); // else typed on the keyboard
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text"); // the field's, from "ab" with the caret at its end
    QTest::addColumn<int>("failures"); // error boxes shown
    // The same rows run by both routes, because keys and input method commits arrive as different
    // events but have to follow one rule.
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
        // Traced from "ab": c gives "abc", x adds 色, y adds nothing, z as Backspace removes 色, !
        // shows a box and adds nothing, d gives "abcd". One failure must not stop the characters
        // after it.
        QTest::addRow("%s: several, each its own", path) << inputMethod << "cxyz!d"
                                                         << "abcd" << 1;
    }
    // Backspace typed is a character too; changed, it deletes nothing.
    QTest::newRow("keyboard: Backspace changed into a letter") << false << "\b"
                                                               << "abB" << 0;
}

void TestToolkit::keyLeftByTheHandlerIsApplied() {
    QFETCH(bool, inputMethod);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, failures);
    FieldFixture field;
    // Replaces the fixture's handler, so no key moves the focus here.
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
    // Answers each error box with Ok at once and counts it. It must exist before the first key,
    // since a row with "!" raises its box while the text is being entered.
    ScriptedDialogs dialogs([](QDialog &) { return int(QMessageBox::Ok); });
    if (inputMethod) {
        // One event carries the whole string, so the field itself has to split "cxyz!d" and pass
        // its characters to the handler one by one.
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(field.edit, &commit);
    } else {
        TypeText(field.edit, typed);
    }
    QCOMPARE(field.edit->text(), text);
    QCOMPARE(dialogs.count(), failures);
}

// The field holds "12345" at the start of each row, with the clipboard at "before". That length
// triggers the fixture's handler, so the focus leaves before the key is applied.
void TestToolkit::keyThatMovesTheFocusActsOnTheSelection_data() {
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
    // Three characters from position 1 are "234", so x leaves "1x5".
    QTest::newRow("typing replaces a part") << 1 << 3 << Qt::Key_X << "x"
                                            << "1x5"
                                            << ""
                                            << "before";
    // Copying must leave both text and selection as they were, even though the field has lost the
    // focus by then.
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

void TestToolkit::keyThatMovesTheFocusActsOnTheSelection() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(Qt::Key, key);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    FieldFixture field;
    // A known starting value shows whether a row wrote to the clipboard: only copy and cut may
    // change it.
    QGuiApplication::clipboard()->setText("before");
    field.edit->SetText("12345");
    field.edit->setSelection(selectFrom, selectLength);
    // Derives Ctrl from the key's text: a single character below space, such as "\x16" for Ctrl+V,
    // means Ctrl was held. Backspace is excluded because its "\b" lies in that range with no
    // modifier.
    const Qt::KeyboardModifiers modifiers =
        keyText.size() == 1 && keyText[0] < u' ' && key != Qt::Key_Backspace ? Qt::ControlModifier
                                                                             : Qt::NoModifier;
    // Sent with explicit text, so that the field sees the control characters given in the table.
    // The release goes to the field as well, although the focus has moved by then.
    QTest::sendKeyEvent(QTest::Press, field.edit, key, keyText, modifiers);
    QTest::sendKeyEvent(QTest::Release, field.edit, key, keyText, modifiers);
    // Proves the handler ran and moved the focus; without that, the checks below would only cover
    // ordinary editing.
    QCOMPARE(QApplication::focusWidget(), field.button);
    QCOMPARE(QString::fromStdString(field.edit->Text()), text);
    QCOMPARE(field.edit->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestToolkit::pasteStopsAtTheFirstLineBreak_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken"); // what the field takes of it
    // Only \n and \r end a paste. Tabs, no-break spaces, U+2028 and NUL pass through unchanged,
    // and a break at the very start leaves nothing to insert. The NUL row gives its length, 5,
    // because a plain literal would end at the NUL.
    const QList<QPair<QString, QString>> pastes = {
        {"0000FF\n", "0000FF"},
        {"zz\r\nyy", "zz"},
        {"a\rb", "a"},
        {"\nignored", ""},
        {"no break", "no break"},
        {" \t x\u00A0\u2028 ", " \t x\u00A0\u2028 "},
        {QString::fromUtf8("AB\0CD", 5), QString::fromUtf8("AB\0CD", 5)},
    };
    // Seven texts by three routes make 21 rows, since each route could reach the field's paste by
    // a different path.
    for (const QString how : {"Ctrl+V", "Shift+Insert", "context menu"})
        for (const auto &[pasted, taken] : pastes) {
            // Escaped for the row's name only: a raw NUL would cut the name short and line breaks
            // would split it in the test output.
            QString name = pasted;
            name.replace('\n', "\\n")
                .replace('\r', "\\r")
                .replace('\t', "\\t")
                .replace(QChar(0), "\\0");
            QTest::addRow("%s \"%s\"", qPrintable(how), qPrintable(name)) << how << pasted << taken;
        }
}

void TestToolkit::pasteStopsAtTheFirstLineBreak() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(QString, taken);
    FieldFixture field;
    // Pasted between two characters, over nothing selected.
    field.edit->SetText("az");
    field.edit->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(pasted);
    if (how == "Ctrl+V") {
        QTest::sendKeyEvent(QTest::Press, field.edit, Qt::Key_V, "\x16", Qt::ControlModifier);
    } else if (how == "Shift+Insert") {
        QTest::keyClick(field.edit, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        // The event is sent directly to the field, with a position inside it, and the open menu is
        // then looked up among the field's children.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    field.edit->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(field.edit, &menuEvent);
        auto *menu = field.edit->findChild<QMenu *>();
        QVERIFY(menu);
        // QLineEdit appends a tab and the shortcut to the entry's text, so the entry can be found
        // by its ending, whatever language its label is in.
        const QString pasteKey =
            '\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().endsWith(pasteKey))
                paste = action;
        QVERIFY2(paste && paste->isEnabled(), "no Paste entry in the field's menu");
        paste->trigger();
        menu->close();
    }
    // The a and z must survive on both sides: "a\rb" gives "aaz", and "\nignored" gives "az"
    // again.
    QCOMPARE(field.edit->text(), "a" + taken + "z");
}

// A handler's failure and the error box

void TestToolkit::handlerFailureReachesTheErrorBoxOnce() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    form.failClick = true;
    QStringList shown;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        shown.append(static_cast<QMessageBox &>(dialog).text());
        return int(QMessageBox::Ok);
    });
    QTest::mouseClick(form.button, Qt::LeftButton);
    // The handler's message has no full stop; the box adds it. The list also shows that one
    // failure raised exactly one box.
    QCOMPARE(shown, QStringList({"押せません."}));
    form.failClick = false;
    QTest::mouseClick(form.button, Qt::LeftButton); // the loop goes on
    // The second click succeeds, so the count stays at 1: the earlier failure neither repeats nor
    // blocks later events.
    QCOMPARE(shown.size(), 1);
}

void TestToolkit::failureMessageShownWhole_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    // The length is given so that the NUL stays inside the entry; the box has to show it as ␀ and
    // keep the CD after it.
    QTest::newRow("conversion failure with a NUL in the entry")
        << std::function<void()>([] { CodeToColor(std::string_view("AB\0CD", 5)); })
        << "'$00AB␀CD' は整数ではありません.";
    QTest::newRow("conversion failure") << std::function<void()>([] { CodeToColor("#FFFFFF"); })
                                        << "'$00#FFFFFF' は整数ではありません.";
    // Thirty times ten characters, 300 in all, must come back whole, with no line breaks added to
    // the text.
    QTest::newRow("long conversion failure, in one piece") << std::function<void()>([] {
        CodeToColor(QString("WWWWWWWWW ").repeated(30).toStdString());
    }) << "'$00" + QString("WWWWWWWWW ").repeated(30) + "' は整数ではありません.";
    QTest::newRow("other exception")
        << std::function<void()>([] { throw std::runtime_error("押せません"); }) << "押せません.";
    // Anything thrown that is not a std::exception has no message of its own, so a general one is
    // shown.
    QTest::newRow("not an exception")
        << std::function<void()>([] { throw 42; }) << "不明なエラーが発生しました.";
}

void TestToolkit::failureMessageShownWhole() {
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    QStringList texts, messages;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        texts.append(static_cast<QMessageBox &>(dialog).text());
        messages.append(static_cast<TErrorBox &>(dialog).message());
        return int(QMessageBox::Ok);
    });
    // Dispatch catches what the handler throws, shows the box and returns false, so nothing
    // escapes into the test.
    QVERIFY(!Dispatch(handler));
    QCOMPARE(texts, QStringList({shown}));
    QCOMPARE(messages, QStringList({shown})); // what Ctrl+C copies
}

// The session the program starts in

void TestToolkit::usableRuntimeFolder_data() {
    // Candidates are names inside the temporary folder, in order of preference; an empty chosen
    // means that none qualifies.
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("private folder") << QStringList{"private"} << "private";
    QTest::newRow("readable by others: passed over")
        << QStringList{"shared", "private"} << "private";
    // The link's target would qualify by itself, so this row shows that the link is judged and not
    // followed.
    QTest::newRow("link to a private folder: passed over")
        << QStringList{"link", "second"} << "second";
    QTest::newRow("a file: passed over") << QStringList{"file"} << "";
    QTest::newRow("missing: passed over, not made") << QStringList{"missing"} << "";
    QTest::newRow("the first that fits") << QStringList{"second", "private"} << "second";
    QTest::newRow("none") << QStringList{} << "";
}

void TestToolkit::usableRuntimeFolder() {
    QFETCH(QStringList, candidates);
    QFETCH(QString, chosen);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString at = root.path() + '/';
    const auto folder = [&](const char *name, QFile::Permissions permissions) {
        QVERIFY(QDir(root.path()).mkdir(name));
        // Set explicitly because the mode mkdir gives depends on the process's umask.
        QVERIFY(QFile::setPermissions(at + name, permissions));
    };
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    folder("private", owner);
    folder("second", owner);
    // Differs from the private folders only in the read and execute bits for the group and the
    // read bit for others.
    folder("shared", owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther);
    QVERIFY(QFile::link(at + "private", at + "link"));
    QFile file(at + "file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same owner-only permissions as the private folders, so that only being a file can rule
    // it out.
    QVERIFY(file.setPermissions(owner));
    file.close();

    std::vector<std::string> paths;
    for (const QString &name : candidates)
        paths.push_back((at + name).toStdString());
    QCOMPARE(QString::fromStdString(UsableRuntimeFolder(paths)),
             chosen.isEmpty() ? QString() : at + chosen);
    // Looking for a folder must not create it.
    QVERIFY(!QFile::exists(at + "missing"));
}

void TestToolkit::sessionBusMissing_data() {
    QTest::addColumn<QByteArray>("address"); // null: unset
    QTest::addColumn<QString>("bus");        // what the runtime folder holds as "bus"
    QTest::addColumn<bool>("missing");
    // Nothing exists at this address, yet the bus does not count as missing: a given address is
    // taken as it is and not tried.
    QTest::newRow("address given") << QByteArray("unix:path=/nowhere") << "nothing" << false;
    QTest::newRow("bus socket in the runtime folder") << QByteArray() << "socket" << false;
    QTest::newRow("runtime folder without a bus") << QByteArray() << "nothing" << true;
    QTest::newRow("a plain file named bus") << QByteArray() << "file" << true;
    QTest::newRow("no runtime folder") << QByteArray() << "no folder" << true;
    QTest::newRow("empty address is none") << QByteArray("") << "nothing" << true;
}

void TestToolkit::sessionBusMissing() {
    QFETCH(QByteArray, address);
    QFETCH(QString, bus);
    QFETCH(bool, missing);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const std::string path = (runtime.path() + "/bus").toStdString();
    int socketFd = -1;
    if (bus == "socket") {
        socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        // sun_path is a fixed array; a path strictly shorter than it leaves room for the
        // terminating NUL that the copy below includes.
        QVERIFY(path.size() < sizeof name.sun_path);
        std::memcpy(name.sun_path, path.c_str(), path.size() + 1);
        // Binding creates the socket file. Nothing listens on it, so the row passes on the file's
        // kind alone, without a connection.
        QVERIFY(bind(socketFd, reinterpret_cast<sockaddr *>(&name), sizeof name) == 0);
    } else if (bus == "file") {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::string folder = bus == "no folder" ? std::string() : runtime.path().toStdString();
    // An unset address has to become nullptr by hand, because constData() of a null QByteArray
    // points to an empty string and would merge this case with the empty address.
    const bool seen = SessionBusMissing(address.isNull() ? nullptr : address.constData(), folder);
    // Closed before the comparison, which returns from the test when it fails.
    if (socketFd >= 0)
        close(socketFd);
    QCOMPARE(seen, missing);
}

TAVRELLO_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
