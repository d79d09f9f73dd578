#include "testing.h"

#include "colorcode.h"
#include "contrast.h"
#include "controls.h"
#include "environment.h"
#include "errorbox.h"
#include "form.h"
#include "layout.h"
#include "message.h"
#include "text.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace {

// The smallest form whose controls name handlers: one button, one field, each
// event bound to the name given (none when empty), tab order unlike creation.
struct FixtureLayout {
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

    static constexpr std::string_view tabOrder[] = {"edit", "button"};
    std::array<TLayoutControl, 2> controls;
    TLayout layout;
};

// The layout's data first, so that it outlives the window built from it.
class FixtureForm : private FixtureLayout, public TForm {
public:
    FixtureForm(const char *clickName, const char *keyName)
        : FixtureLayout(clickName, keyName), TForm(FixtureLayout::layout) {}
    void Bind() {
        BindControls({{"button", &button}, {"edit", &edit}});
        BindEvents<FixtureForm>({
            {"buttonClick", &FixtureForm::buttonClick},
            {"editKeyPress", &FixtureForm::editKeyPress},
        });
    }
    void BindFields(std::initializer_list<TControlField> fields) { BindControls(fields); }
    void buttonClick(TObject *sender) {
        clickedBy = sender;
        if (failClick)
            throw std::runtime_error("押せません");
    }
    void editKeyPress(TObject *, TKey &key) {
        keys.append(key);
        if (key == U'x')
            key = 0;
    }

    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TObject *clickedBy = nullptr;
    bool failClick = false;
    QList<TKey> keys;
};

// A field whose key handler moves the focus to a button at five characters,
// as the main window's does, before the field applies the key.
struct FieldFixture {
    FieldFixture() {
        edit = new TEdit(&window);
        button = new TButton(&window);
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

QString Shown(const std::string &text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    void closingPeriod_data();
    void closingPeriod();
    void shortenedMessage_data();
    void shortenedMessage();
    void boxLimits_data();
    void boxLimits();
    void contrastRatio_data();
    void contrastRatio();
    void readableColor_data();
    void readableColor();
    void cp932Length_data();
    void cp932Length();
    void systemColorsResolveThroughThePalette();
    void bindingByName();
    void bindingRejectsUnknownOrUnusedNames_data();
    void bindingRejectsUnknownOrUnusedNames();
    void layoutBuildsControlsAndFocusesTheFirstTabStop();
    void controlBindingRejectsMismatches_data();
    void controlBindingRejectsMismatches();
    void handlerFailureReachesTheErrorBoxOnce();
    void keyPressSeesEveryCharacterFirst();
    void drawableMessage_data();
    void drawableMessage();
    void failureMessageShownWhole_data();
    void failureMessageShownWhole();
    void keyThatMovesTheFocusActsOnTheSelection_data();
    void keyThatMovesTheFocusActsOnTheSelection();
    void pasteStopsAtTheFirstLineBreak_data();
    void pasteStopsAtTheFirstLineBreak();
    void usableRuntimeFolder_data();
    void usableRuntimeFolder();
    void sessionBusMissing_data();
    void sessionBusMissing();
};

void TestToolkit::closingPeriod_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in kana") << "整数ではありません"
                                  << "整数ではありません.";
    QTest::newRow("ends in a letter") << "failed"
                                      << "failed.";
    QTest::newRow("ends in a period") << "done."
                                      << "done.";
    QTest::newRow("ends in a space, before the period") << "a "
                                                        << "a ";
    QTest::newRow("ends in a comma, before the period") << "a,"
                                                        << "a,";
    QTest::newRow("ends in a digit, after the period") << "1"
                                                       << "1.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestToolkit::closingPeriod() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(ErrorBoxMessage(message.toStdString())), shown);
}

void TestToolkit::shortenedMessage_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("run");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("within both limits") << "abcd efgh" << 4 << 9 << "abcd efgh";
    QTest::newRow("a run longer than its limit") << "abcdefghij" << 4 << 100 << "a…ij";
    QTest::newRow("more characters than in all") << "ab cd ef gh" << 10 << 8 << "ab …f gh";
    QTest::newRow("double-byte characters count one each")
        << "色色色色色色" << 4 << 100 << "色…色色";
    QTest::newRow("four-byte characters are never split") << "😀😀😀😀😀😀" << 4 << 100 << "😀…😀😀";
    QTest::newRow("the closing sentence stays whole")
        << "'$00" + QString(100, u'A') + "' は整数ではありません." << 32 << 1000
        << "'$00" + QString(11, u'A') + "…AAA' は整数ではありません.";
}

void TestToolkit::shortenedMessage() {
    QFETCH(QString, message);
    QFETCH(int, run);
    QFETCH(int, total);
    QFETCH(QString, shown);
    const TMessageLimits limits{std::size_t(run), std::size_t(total)};
    QCOMPARE(QString::fromStdString(ShortenedMessage(message.toStdString(), limits)), shown);
}

void TestToolkit::boxLimits_data() {
    for (const char *column :
         {"width", "wrapWidth", "height", "narrow", "wide", "lineHeight", "run", "total"})
        QTest::addColumn<int>(column);
    // Wine's box on a 1280 x 1024 screen at 96 dpi, in its 6 and 12 pixel wide,
    // 13 pixel high message font.
    QTest::newRow("Wine at 96 dpi")
        << 1280 - 74 << 264 << 1024 - 94 << 6 << 12 << 13 << 201 << 22 * 71;
    QTest::newRow("never below 32 characters") << 100 << 100 << 10 << 6 << 12 << 13 << 32 << 32;
    QTest::newRow("no font measured") << 1000 << 1000 << 1000 << 0 << 0 << 0 << 32 << 32;
}

void TestToolkit::boxLimits() {
    QFETCH(int, width);
    QFETCH(int, wrapWidth);
    QFETCH(int, height);
    QFETCH(int, narrow);
    QFETCH(int, wide);
    QFETCH(int, lineHeight);
    QFETCH(int, run);
    QFETCH(int, total);
    const TMessageLimits limits = BoxLimits(width, wrapWidth, height, narrow, wide, lineHeight);
    QCOMPARE(limits.run, std::size_t(run));
    QCOMPARE(limits.total, std::size_t(total));
}

void TestToolkit::contrastRatio_data() {
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("background");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << 0x000000 << 0xFFFFFF << 21.0;
    QTest::newRow("white on black, the same") << 0xFFFFFF << 0x000000 << 21.0;
    QTest::newRow("alike") << 0x123456 << 0x123456 << 1.0;
    // Red, green and blue weigh unlike: BBGGRR order, so pure red is 0x0000FF.
    QTest::newRow("pure red on white") << 0x0000FF << 0xFFFFFF << 3.998;
    QTest::newRow("pure blue on white") << 0xFF0000 << 0xFFFFFF << 8.592;
    QTest::newRow("navy on the light default") << 0x800000 << 0xEFEFEF << 13.923;
    QTest::newRow("the top byte is not looked at")
        << int(0xFF800000u) << int(0x00EFEFEFu) << 13.923;
}

void TestToolkit::contrastRatio() {
    QFETCH(int, text);
    QFETCH(int, background);
    QFETCH(double, ratio);
    const double measured = ContrastRatio(text, background);
    QVERIFY2(std::abs(measured - ratio) < 0.001, QByteArray::number(measured));
}

void TestToolkit::readableColor_data() {
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("shown");
    constexpr int navy = 0x800000;
    // Dark palettes as the window gets them (its background is the button
    // color): navy reads at 1.25 to 1.60 : 1 and no link at 4.5 : 1.
    QTest::newRow("Adwaita-dark through gtk3") << 0x323232 << 0xC68C30 << 0xF0F0F0 << 0xF0F0F0;
    QTest::newRow("Breeze Dark") << 0x3B3631 << 0xF3991D << 0xF1F0EF << 0xF1F0EF;
    QTest::newRow("qt6ct darker") << 0x454242 << 0xD38609 << 0xFFFFFF << 0xFFFFFF;
    QTest::newRow("Adwaita-Dark style") << 0x373737 << 0xE48435 << 0xECEEEE << 0xECEEEE;
    QTest::newRow("high contrast black, a yellow hot light")
        << 0x000000 << 0x00FFFF << 0xFFFFFF << 0x00FFFF;
    QTest::newRow("high contrast black, a blue hot light")
        << 0x000000 << 0xFF0000 << 0xFFFFFF << 0xFFFFFF;
    QTest::newRow("a link that reads") << 0x323232 << 0xF3B48A << 0xFFFFFF << 0xF3B48A;
    // Light backgrounds keep the layout's navy, whatever else reads too.
    QTest::newRow("light default") << 0xEFEFEF << 0xFF0000 << 0x000000 << navy;
    QTest::newRow("Windows button face") << 0xF0F0F0 << 0xCC6600 << 0x000000 << navy;
    QTest::newRow("white") << 0xFFFFFF << 0xFF0000 << 0x000000 << navy;
    // Where nothing reaches 4.5 : 1, the most readable of them all.
    QTest::newRow("none reads: navy contrasts most") << 0x808080 << 0xE48435 << 0xFFFFFF << navy;
    QTest::newRow("none reads: the link contrasts most")
        << 0x5A5A5A << 0xC0C0C0 << 0xF3991D << 0xC0C0C0;
    QTest::newRow("none reads: the text contrasts most")
        << 0x5A5A5A << 0xF3991D << 0xC0C0C0 << 0xC0C0C0;
}

void TestToolkit::readableColor() {
    QFETCH(int, background);
    QFETCH(int, link);
    QFETCH(int, text);
    QFETCH(int, shown);
    QCOMPARE(ReadableColor(0x800000, background, {link, text}), shown);
}

void TestToolkit::cp932Length_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ASCII") << "0000FF" << 6;
    QTest::newRow("full-width letters") << "ＡＢ" << 4;
    QTest::newRow("kanji") << "色" << 2;
    QTest::newRow("half-width katakana") << "ｱｲｳ" << 3;
    QTest::newRow("mixed") << "ｱ色A" << 4;
    QTest::newRow("not in CP932 becomes ?") << "😀" << 1;
    QTest::newRow("combining accent not in CP932") << "e\u0301" << 2;
}

void TestToolkit::cp932Length() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Cp932Length(text), std::size_t(bytes));
}

void TestToolkit::systemColorsResolveThroughThePalette() {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
    QCOMPARE(ToQColor(clBtnFace, palette), QColor(1, 2, 3));
    QCOMPARE(ToQColor(clWindowText, palette), QColor(4, 5, 6));
    QCOMPARE(ToQColor(0x000000FF, palette), QColor(255, 0, 0));        // red is the low byte
    QCOMPARE(ToQColor(0x12345678, palette), QColor(0x78, 0x56, 0x34)); // top byte ignored
    QCOMPARE(FromQColor(QColor(0x11, 0x22, 0x33)), TColor(0x00332211));
}

void TestToolkit::bindingByName() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    QTest::mouseClick(form.button, Qt::LeftButton);
    QCOMPARE(form.clickedBy, form.button);
}

void TestToolkit::bindingRejectsUnknownOrUnusedNames_data() {
    QTest::addColumn<QByteArray>("clickName");
    QTest::addColumn<QByteArray>("keyName");
    QTest::newRow("layout names a missing handler")
        << QByteArray("buttonClik") << QByteArray("editKeyPress");
    QTest::newRow("handler of the wrong kind")
        << QByteArray("editKeyPress") << QByteArray("editKeyPress");
    QTest::newRow("handler bound to nothing") << QByteArray("buttonClick") << QByteArray();
}

void TestToolkit::bindingRejectsUnknownOrUnusedNames() {
    QFETCH(QByteArray, clickName);
    QFETCH(QByteArray, keyName);
    FixtureForm form(clickName.constData(), keyName.constData());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, form.Bind());
}

void TestToolkit::layoutBuildsControlsAndFocusesTheFirstTabStop() {
    FixtureForm form("buttonClick", "editKeyPress");
    form.Bind();
    QCOMPARE(form.size(), QSize(200, 100));
    QCOMPARE(form.button->geometry(), QRect(8, 8, 75, 25));
    QCOMPARE(form.button->text(), QString("押す"));
    QCOMPARE(form.edit->geometry(), QRect(8, 40, 65, 20));
    // The first tab stop has the focus, though the layout created it last.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.edit);
}

void TestToolkit::controlBindingRejectsMismatches_data() {
    QTest::addColumn<int>("mismatch");
    QTest::newRow("a name the layout does not have") << 0;
    QTest::newRow("a control of another class") << 1;
    QTest::newRow("a control no field takes") << 2;
    QTest::newRow("one control bound twice") << 3;
}

void TestToolkit::controlBindingRejectsMismatches() {
    QFETCH(int, mismatch);
    FixtureForm form("buttonClick", "editKeyPress");
    TButton *button = nullptr;
    TEdit *edit = nullptr;
    TLabel *label = nullptr;
    switch (mismatch) {
    case 0:
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 form.BindFields({{"button", &button}, {"edt", &edit}}));
        break;
    case 1:
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 form.BindFields({{"button", &label}, {"edit", &edit}}));
        break;
    case 2:
        QVERIFY_THROWS_EXCEPTION(std::logic_error, form.BindFields({{"button", &button}}));
        break;
    default:
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error,
            form.BindFields({{"button", &button}, {"edit", &edit}, {"edit", &edit}}));
    }
}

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
    QCOMPARE(shown, QStringList({"押せません."}));
    form.failClick = false;
    QTest::mouseClick(form.button, Qt::LeftButton); // the loop goes on
    QCOMPARE(shown.size(), 1);
}

void TestToolkit::keyPressSeesEveryCharacterFirst() {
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

void TestToolkit::drawableMessage_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("no NUL") << QByteArray("'$00zz' は整数ではありません")
                            << "'$00zz' は整数ではありません";
    QTest::newRow("NUL inside") << QByteArray("AB\0CD", 5) << "AB␀CD";
    QTest::newRow("NULs at both ends") << QByteArray("\0x\0", 3) << "␀x␀";
    QTest::newRow("NULs alone") << QByteArray("\0\0", 2) << "␀␀";
    QTest::newRow("after a double-byte character") << QByteArray("色\0", 4) << "色␀";
    QTest::newRow("empty") << QByteArray("") << "";
}

void TestToolkit::drawableMessage() {
    QFETCH(QByteArray, message);
    QFETCH(QString, drawn);
    QCOMPARE(Shown(DrawableMessage(std::string_view(message.constData(), message.size()))), drawn);
}

void TestToolkit::failureMessageShownWhole_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    QTest::newRow("conversion failure with a NUL in the entry")
        << std::function<void()>([] { CodeToColor(std::string_view("AB\0CD", 5)); })
        << "'$00AB␀CD' は整数ではありません.";
    QTest::newRow("conversion failure") << std::function<void()>([] { CodeToColor("#FFFFFF"); })
                                        << "'$00#FFFFFF' は整数ではありません.";
    QTest::newRow("long conversion failure, in one piece")
        << std::function<void()>([] { CodeToColor(std::string(300, 'W')); })
        << "'$00" + QString(300, u'W') + "' は整数ではありません.";
    QTest::newRow("other exception")
        << std::function<void()>([] { throw std::runtime_error("押せません"); }) << "押せません.";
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
    QVERIFY(!Dispatch(handler));
    QCOMPARE(texts, QStringList({shown}));
    QCOMPARE(messages, QStringList({shown})); // what Ctrl+C copies
}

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

void TestToolkit::keyThatMovesTheFocusActsOnTheSelection() {
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(Qt::Key, key);
    QFETCH(QString, keyText);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(QString, clipboard);
    FieldFixture field;
    QGuiApplication::clipboard()->setText("before");
    field.edit->SetText("12345");
    field.edit->setSelection(selectFrom, selectLength);
    const Qt::KeyboardModifiers modifiers =
        keyText.size() == 1 && keyText[0] < u' ' && key != Qt::Key_Backspace ? Qt::ControlModifier
                                                                             : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, field.edit, key, keyText, modifiers);
    QTest::sendKeyEvent(QTest::Release, field.edit, key, keyText, modifiers);
    QCOMPARE(QApplication::focusWidget(), field.button);
    QCOMPARE(QString::fromStdString(field.edit->Text()), text);
    QCOMPARE(field.edit->selectedText(), selected);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestToolkit::pasteStopsAtTheFirstLineBreak_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("taken"); // what the field takes of it
    const QList<QPair<QString, QString>> pastes = {
        {"0000FF\n", "0000FF"},
        {"zz\r\nyy", "zz"},
        {"a\rb", "a"},
        {"\nignored", ""},
        {"no break", "no break"},
        {" \t x\u00A0\u2028 ", " \t x\u00A0\u2028 "},
        {QString::fromUtf8("AB\0CD", 5), QString::fromUtf8("AB\0CD", 5)},
    };
    for (const QString how : {"Ctrl+V", "Shift+Insert", "context menu"})
        for (const auto &[pasted, taken] : pastes) {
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
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(1, 1),
                                    field.edit->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(field.edit, &menuEvent);
        auto *menu = field.edit->findChild<QMenu *>();
        QVERIFY(menu);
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
    QCOMPARE(field.edit->text(), "a" + taken + "z");
}

void TestToolkit::usableRuntimeFolder_data() {
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("private folder") << QStringList{"private"} << "private";
    QTest::newRow("readable by others: passed over")
        << QStringList{"shared", "private"} << "private";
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
        QVERIFY(QFile::setPermissions(at + name, permissions));
    };
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    folder("private", owner);
    folder("second", owner);
    folder("shared", owner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther);
    QVERIFY(QFile::link(at + "private", at + "link"));
    QFile file(at + "file");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setPermissions(owner));
    file.close();

    std::vector<std::string> paths;
    for (const QString &name : candidates)
        paths.push_back((at + name).toStdString());
    QCOMPARE(QString::fromStdString(UsableRuntimeFolder(paths)),
             chosen.isEmpty() ? QString() : at + chosen);
    QVERIFY(!QFile::exists(at + "missing"));
}

void TestToolkit::sessionBusMissing_data() {
    QTest::addColumn<QByteArray>("address"); // null: unset
    QTest::addColumn<QString>("bus");        // what the runtime folder holds as "bus"
    QTest::addColumn<bool>("missing");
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
        QVERIFY(path.size() < sizeof name.sun_path);
        std::memcpy(name.sun_path, path.c_str(), path.size() + 1);
        QVERIFY(bind(socketFd, reinterpret_cast<sockaddr *>(&name), sizeof name) == 0);
    } else if (bus == "file") {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::string folder = bus == "no folder" ? std::string() : runtime.path().toStdString();
    const bool seen = SessionBusMissing(address.isNull() ? nullptr : address.constData(), folder);
    if (socketFd >= 0)
        close(socketFd);
    QCOMPARE(seen, missing);
}

TAVRELLO_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
