#include "testing.h"

#include "ansi.h"
#include "controls.h"
#include "errorbox.h"
#include "form.h"
#include "layout.h"

#include <QApplication>

#include <stdexcept>

namespace {

// The layout of the smallest form whose controls name handlers: one button,
// one field, each event bound to the name given (none when empty).
std::string FixtureLayout(const char *clickName, const char *keyName) {
    const auto event = [](const char *property, const char *name) {
        return *name ? std::string("<property name=\"") + property +
                           "\" stdset=\"0\"><cstring>" + name + "</cstring></property>"
                     : std::string();
    };
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Fixture</class>
 <widget class="TForm" name="Fixture">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
  <widget class="TButton" name="button">
   <property name="geometry"><rect><x>8</x><y>8</y><width>75</width><height>25</height></rect></property>
   <property name="text"><string>押す</string></property>
   )") + event("OnClick", clickName) + R"(
  </widget>
  <widget class="TEdit" name="edit">
   <property name="geometry"><rect><x>8</x><y>40</y><width>65</width><height>20</height></rect></property>
   )" + event("OnKeyPress", keyName) + R"(
  </widget>
 </widget>
 <tabstops><tabstop>edit</tabstop><tabstop>button</tabstop></tabstops>
</ui>
)";
}

class FixtureForm : public TForm {
public:
    FixtureForm(const char *clickName, const char *keyName)
        : TForm(FixtureLayout(clickName, keyName)) {}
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
    void layoutBuildsControlsAndFocusesTheFirstTabStop();
    void controlBindingRejectsMismatches_data();
    void controlBindingRejectsMismatches();
    void layoutRejectsWhatTheToolkitCannotBuild_data();
    void layoutRejectsWhatTheToolkitCannotBuild();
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

void TestToolkit::layoutRejectsWhatTheToolkitCannotBuild_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("unknown control class")
        << R"(class="TEdit" name="edit")" << R"(class="TMemo" name="edit")";
    QTest::newRow("unknown property") << "name=\"text\"" << "name=\"caption\"";
    QTest::newRow("property of the wrong type")
        << "<string>押す</string>" << "<number>1</number>";
    QTest::newRow("event on a control that has none")
        << R"(name="OnKeyPress")" << R"(name="OnClick")";
    QTest::newRow("window of another class")
        << R"(class="TForm" name="Fixture")" << R"(class="QWidget" name="Fixture")";
}

void TestToolkit::layoutRejectsWhatTheToolkitCannotBuild() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QString layout = QString::fromStdString(FixtureLayout("buttonClick", "editKeyPress"));
    QVERIFY(layout.contains(from));
    layout.replace(from, to);
    QVERIFY_THROWS_EXCEPTION(ELayoutError, TForm form(layout.toStdString()));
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
