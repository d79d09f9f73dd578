// Run in a real X session with a window manager (tests/under-x11.sh): what
// matters here happens between the program and the window manager.
#include "testing.h"

#include "errorbox.h"

#include <QScreen>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void errorBoxIsSettledWhenMapped_data();
    void errorBoxIsSettledWhenMapped();
};

void TestWindowPlacement::errorBoxIsSettledWhenMapped_data() {
    QTest::addColumn<QString>("message");
    // Every byte pasted: the ASCII ones, then one replacement character for
    // each byte that is not UTF-8.
    QString everyByte;
    for (char16_t code = 1; code < 128; ++code)
        everyByte += QChar(code);
    everyByte += QString(128, QChar::ReplacementCharacter);
    QTest::newRow("short") << QString("'12' は無効な整数値です");
    QTest::newRow("wrapped") << QString(300, u'8');
    QTest::newRow("every byte pasted") << everyByte;
    QTest::newRow("wider than its lines") << QString(640, u'Ｗ');
    QTest::newRow("long, in one piece") << QString(3000, u'z');
    QTest::newRow("tall in full-width letters") << QString(3000, u'Ｗ');
    QTest::newRow("cut") << QString(1 << 16, u'z');
}

// A box that changes size once it is mapped races the window manager placing
// it, which can then leave it at the screen's corner, its title bar off the
// screen; so it must be mapped at its final size, centred on its owner.
void TestWindowPlacement::errorBoxIsSettledWhenMapped() {
    QFETCH(QString, message);
    QWidget owner;
    owner.resize(320, 240);
    owner.move(owner.screen()->availableGeometry().center() - owner.rect().center());
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    TErrorBox box("カラーコード変換", message, &owner);
    // The box breaks the lines, not the program.
    QVERIFY(box.text().count(u'\n') <= message.count(u'\n'));
    box.show(); // the window is mapped before this returns
    const QRect mapped = box.geometry();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QTest::qWait(100);
    QCOMPARE(box.geometry(), mapped);
    QVERIFY2(box.screen()->availableGeometry().contains(box.frameGeometry()), "off the screen");
    QVERIFY(qAbs(box.geometry().center().x() - owner.geometry().center().x()) <= 2);
}

TAVRELLO_TEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
