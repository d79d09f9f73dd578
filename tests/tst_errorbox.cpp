// The error box: a handler's failure reaches it once, its message shown and
// copied whole; and, on X under a window manager (tests/under-x11.sh), it is
// mapped at its final size and stays there, centred on its owner.
#include "testing.h"

#include "colorcode.h"
#include "errorbox.h"
#include "formfixture.h"

#include <QLabel>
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
    void errorBoxShowsItsTextWhole_data();
    void errorBoxShowsItsTextWhole();

private:
    // A shown owner, centred on the screen, for the box to open over.
    void ShowOwner(QWidget &owner);
};

void TestErrorBox::ShowOwner(QWidget &owner) {
    owner.resize(320, 240);
    owner.move(owner.screen()->availableGeometry().center() - owner.rect().center());
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
}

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
    QTest::newRow("long conversion failure, in one piece") << std::function<void()>([] {
        CodeToColor(QString("WWWWWWWWW ").repeated(30).toStdString());
    }) << "'$00" + QString("WWWWWWWWW ").repeated(30) + "' は整数ではありません.";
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
    ShowOwner(owner);
    TErrorBox box("カラーコード変換", message.toStdString(), &owner);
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

void TestErrorBox::errorBoxShowsItsTextWhole_data() {
    QTest::addColumn<QString>("entry");
    const QString spaced = QStringLiteral("zzzzzzzzz ");
    const QString japanese = QStringLiteral("色コードを変換します");
    for (const int length : {100, 120, 200, 5000, 1000000}) {
        const QByteArray count = QByteArray::number(length);
        QTest::newRow(count + " without a space") << QString(length, u'z');
        QTest::newRow(count + " in words") << spaced.repeated(length / spaced.size());
        QTest::newRow(count + " in Japanese") << japanese.repeated(length / japanese.size());
    }
    // Words of 0 to 39 letters: lines that cannot be filled, where a word
    // just too long for the rest of the line takes the next.
    QString words;
    for (int length = 0; words.size() < 3000; length = (length + 7) % 40)
        words += QString(length, u'W') + u' ';
    QTest::newRow("words that leave lines short") << words;
    QTest::newRow("the widest letters") << QString(200, u'W');
}

// The message of an entry as "↑" fails with it: whatever its length and its
// characters, every line of the box's text lies inside its label, the label
// inside the box, the box inside the screen; a cut shows its mark, and the
// closing sentence is read whole.
void TestErrorBox::errorBoxShowsItsTextWhole() {
    QFETCH(QString, entry);
    const QString closing = QStringLiteral("' は整数ではありません.");
    const QString message = "'$00" + entry + "' は整数ではありません";
    QWidget owner;
    ShowOwner(owner);
    TErrorBox box("カラーコード変換", message.toStdString(), &owner);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->text(), box.text());

    QVERIFY2(label->text().endsWith(closing), qPrintable(label->text().right(40)));
    QVERIFY(label->text().startsWith("'$00"));
    if (label->text() != message + u'.')
        QVERIFY2(label->text().contains(u'…'), "a cut without its mark");
    // What the label draws, wrapped at its words as it draws it.
    const QRect room = label->contentsRect();
    const QRect drawn = label->fontMetrics().boundingRect(
        room, Qt::TextWordWrap | label->alignment(), label->text());
    const QString sizes = QStringLiteral("text %1x%2 in a label of %3x%4")
                              .arg(drawn.width())
                              .arg(drawn.height())
                              .arg(room.width())
                              .arg(room.height());
    // A pixel either way: the label lays its text out at fractional advances
    // (Qt 6.11 gives a word of 450 pixels a line of 449), these metrics round.
    QVERIFY2(room.adjusted(-1, 0, 1, 0).contains(drawn), qPrintable(sizes));
    QVERIFY2(box.rect().contains(label->geometry()), "the label outside its box");
    const QRect screen = box.screen()->availableGeometry();
    QVERIFY2(screen.contains(box.frameGeometry()),
             qPrintable(QStringLiteral("a box of %1x%2 at %3,%4")
                            .arg(box.frameGeometry().width())
                            .arg(box.frameGeometry().height())
                            .arg(box.frameGeometry().x())
                            .arg(box.frameGeometry().y())));
    // Ctrl+C copies the message whole, cut or not.
    QCOMPARE(box.message(), message + u'.');
}

TAVRELLO_TEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
