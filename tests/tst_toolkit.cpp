#include "testing.h"

#include "ansi.h"
#include "controls.h"
#include "errorbox.h"
#include "form.h"

#include <QApplication>

#include <stdexcept>

namespace {

// The smallest form whose layout names handlers: one button, one field.
class FixtureForm : public TForm {
public:
    FixtureForm(const char *clickName, const char *keyName) {
        button = new TButton(this);
        button->setObjectName("button");
        button->setProperty("OnClick", QByteArray(clickName));
        edit = new TEdit(this);
        edit->setObjectName("edit");
        edit->setProperty("OnKeyPress", QByteArray(keyName));
    }
    void Bind() {
        BindEvents<FixtureForm>({
            {"buttonClick", &FixtureForm::buttonClick},
            {"editKeyPress", &FixtureForm::editKeyPress},
        });
    }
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

    TButton *button;
    TEdit *edit;
    TObject *clickedBy = nullptr;
    bool failClick = false;
    QList<TKey> keys;
};

} // namespace

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    void closingPeriod_data();
    void closingPeriod();
    void ansiLength_data();
    void ansiLength();
    void systemColorsResolveThroughThePalette();
    void bindingByName();
    void bindingRejectsUnknownOrUnusedNames_data();
    void bindingRejectsUnknownOrUnusedNames();
    void handlerFailureReachesTheErrorBoxOnce();
    void keyPressSeesEveryCharacterFirst();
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
    QCOMPARE(WithClosingPeriod(message), shown);
}

void TestToolkit::ansiLength_data() {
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

void TestToolkit::ansiLength() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(AnsiLength(text), std::size_t(bytes));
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

TAVRELLO_TEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
