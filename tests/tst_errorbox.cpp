// The error box: a handler's failure reaches it once, its message shown and
// copied whole; and, on X under a window manager (tests/under-x11.sh), it is
// mapped at its final size and stays there, centred on its owner.
#include "testing.h"

#include "colorcode.h"
#include "errorbox.h"
#include "formfixture.h"

#include <QMessageBox>
#include <QScreen>

#include <functional>
#include <string>
#include <string_view>

Q_DECLARE_METATYPE(std::function<void()>)

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void handlerFailureReachesTheErrorBoxOnce();
    void failureMessageShownWhole_data();
    void failureMessageShownWhole();
    void errorBoxIsSettledWhenMapped_data();
    void errorBoxIsSettledWhenMapped();
};

void TestErrorBox::handlerFailureReachesTheErrorBoxOnce() {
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

void TestErrorBox::failureMessageShownWhole_data() {
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    // Which message each kind of failure gives is tested in tst_contract.cpp;
    // here, that Qt's box shows the one it is given whole, a NUL drawn.
    QTest::newRow("conversion failure with a NUL in the entry")
        << std::function<void()>([] { CodeToColor(std::string_view("AB\0CD", 5)); })
        << "'$00AB␀CD' は整数ではありません.";
    QTest::newRow("long conversion failure, in one piece")
        << std::function<void()>([] { CodeToColor(std::string(300, 'W')); })
        << "'$00" + QString(300, u'W') + "' は整数ではありません.";
}

void TestErrorBox::failureMessageShownWhole() {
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

void TestErrorBox::errorBoxIsSettledWhenMapped_data() {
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
void TestErrorBox::errorBoxIsSettledWhenMapped() {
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

TAVRELLO_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
