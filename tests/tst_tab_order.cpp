// The Qt form takes the shared tab-order rule: a layout whose tab stop names
// no control with a window is refused before any widget is made from it.
#include "testing.h"

#include "form.h"
#include "layout.h"

#include <QApplication>

#include <stdexcept>
#include <string_view>

class TestTabOrder : public QObject {
    Q_OBJECT

private slots:
    void refusedBeforeAnyWidget_data();
    void refusedBeforeAnyWidget();
};

void TestTabOrder::refusedBeforeAnyWidget_data() {
    QTest::addColumn<QByteArray>("stop");
    QTest::newRow("a name the layout lacks") << QByteArray("Edit9");
    QTest::newRow("the color dialog") << QByteArray("ColorDialog1");
}

void TestTabOrder::refusedBeforeAnyWidget() {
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

TAVRELLO_TEST_MAIN(TestTabOrder)
#include "tst_tab_order.moc"
