#include "Main.h"
#include "testing.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {

QAccessibleInterface *Of(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsAreAnnounced_data();
    void controlsAreAnnounced();
    void swatchValueFollowsItsColor();
    void errorBoxIsAnAlert();

private:
    std::unique_ptr<TfrmMain> form;
};

void TestAccessibility::init() {
    form = std::make_unique<TfrmMain>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestAccessibility::cleanup() {
    form.reset();
}

void TestAccessibility::controlsAreAnnounced_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << "TfrmMain" << QAccessible::Window << "Tavrello";
    QTest::newRow("swatch") << "Shape1" << QAccessible::Graphic << "色見本";
    QTest::newRow("field") << "Edit1" << QAccessible::EditableText << "色コード";
    QTest::newRow("down") << "btnCH_D" << QAccessible::Button << "↓";
    QTest::newRow("up") << "btnCH_U" << QAccessible::Button << "↑";
    QTest::newRow("color dialog") << "btnSelC" << QAccessible::Button << "色の選択";
    QTest::newRow("close, without the & marker") << "btnClose" << QAccessible::Button << "Q 閉じる";
    QTest::newRow("hint 1") << "Label1" << QAccessible::StaticText << "HTML等の色指定の場合は";
    QTest::newRow("hint 2") << "Label2" << QAccessible::StaticText << "頭に # を付けて下さい";
}

void TestAccessibility::controlsAreAnnounced() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QObject *object =
        control == form->objectName() ? form.get() : form->findChild<QObject *>(control);
    QVERIFY(object);
    QAccessibleInterface *accessible = Of(object);
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // Reachable from the window, as a screen reader walks it.
    if (object != form.get())
        QVERIFY(Of(form.get())->indexOfChild(accessible) >= 0);
}

void TestAccessibility::swatchValueFollowsItsColor() {
    QAccessibleInterface *swatch = Of(form->Shape1);
    QCOMPARE(swatch->text(QAccessible::Value), QString("FFFFFF"));
    form->Edit1->SetText("0000ff");
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    QCOMPARE(swatch->text(QAccessible::Value), QString("0000FF"));
    QCOMPARE(swatch->text(QAccessible::Description), QString("0000FF"));
}

void TestAccessibility::errorBoxIsAnAlert() {
    QAccessible::Role role = QAccessible::NoRole;
    QString text;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        role = Of(&dialog)->role();
        text = Of(&dialog)->text(QAccessible::Name) + "|" +
               Of(&dialog)->text(QAccessible::Description);
        return int(QMessageBox::Ok);
    });
    form->Edit1->SetText("zz");
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    QCOMPARE(role, QAccessible::AlertMessage); // Qt announces it as an alert when shown
    QCOMPARE(text, QString("カラーコード変換|'$00zz' は整数ではありません."));
}

TAVRELLO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
