// The form: built from its layout, its fields and handlers bound by name. The
// binding's and the tab order's refusals are tested in tst_contract.cpp; here,
// that Qt's form hands them its controls by their names, and the handlers the
// layout names, and refuses a bad tab stop before any widget is made.
#include "testing.h"

#include "controls.h"
#include "form.h"
#include "formfixture.h"
#include "layout.h"

#include <QApplication>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Where the binding table's fields point: kept from row to row, reset by each.
struct BoundFields {
    TButton *button = nullptr;
    TEdit *edit = nullptr;
} bound;

} // namespace

Q_DECLARE_METATYPE(std::vector<TControlField>)

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void layoutBuildsControlsAndFocusesTheFirstTabStop();
    void binding_data();
    void binding();
    void tabStopRefusedBeforeAnyWidget_data();
    void tabStopRefusedBeforeAnyWidget();
};

void TestForm::layoutBuildsControlsAndFocusesTheFirstTabStop() {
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

void TestForm::binding_data() {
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
    // What the layout names reaches the shared rule, and only that.
    QTest::newRow("the layout names a missing handler")
        << both << QByteArray("buttonClik") << QByteArray("editKeyPress")
        << "no handler buttonClik for button.OnClick";
    QTest::newRow("a control that names none, a handler bound to nothing")
        << both << QByteArray("buttonClick") << QByteArray()
        << "handler editKeyPress is bound to nothing in the layout";
}

void TestForm::binding() {
    QFETCH(std::vector<TControlField>, fields);
    QFETCH(QByteArray, onClick);
    QFETCH(QByteArray, onKeyPress);
    QFETCH(QString, refusal);
    bound = {};
    FixtureForm form(onClick.constData(), onKeyPress.constData());
    QString refused;
    try {
        form.Bind(fields);
    } catch (const std::logic_error &error) {
        refused = error.what();
    }
    QCOMPARE(refused, refusal);
    if (!refusal.isEmpty())
        return;
    QCOMPARE(bound.button, form.findChild<TButton *>("button"));
    QCOMPARE(bound.edit, form.findChild<TEdit *>("edit"));
    QTest::mouseClick(bound.button, Qt::LeftButton);
    QCOMPARE(form.clickedBy, bound.button);
}

void TestForm::tabStopRefusedBeforeAnyWidget_data() {
    QTest::addColumn<QByteArray>("stop");
    QTest::newRow("a name the layout lacks") << QByteArray("Edit9");
    QTest::newRow("the color dialog") << QByteArray("ColorDialog1");
}

void TestForm::tabStopRefusedBeforeAnyWidget() {
    QFETCH(QByteArray, stop);
    constexpr TLayoutControl controls[] = {
        {.kind = TControlClass::Edit, .name = "Edit1"},
        {.kind = TControlClass::ColorDialog, .name = "ColorDialog1"},
    };
    const std::string_view tabOrder[] = {"Edit1", std::string_view(stop.constData())};
    const TLayout layout{.name = "TfrmTest", .controls = controls, .tabOrder = tabOrder};
    QString refused;
    try {
        TForm form(layout);
    } catch (const std::logic_error &error) {
        refused = error.what();
    }
    QCOMPARE(refused, QString("tab stop %1 names no control").arg(QString::fromUtf8(stop)));
    QVERIFY(QApplication::allWidgets().isEmpty());
}

TAVRELLO_TEST_MAIN(TestForm)
#include "tst_form.moc"
