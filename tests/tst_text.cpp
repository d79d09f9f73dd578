// Texts at Qt's edge: a QString's length in code page 932, by glibc's converter.
#include "testing.h"

#include "text.h"

class TestText : public QObject {
    Q_OBJECT

private slots:
    void cp932Length_data();
    void cp932Length();
};

void TestText::cp932Length_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("ASCII") << "0000FF" << 6;
    QTest::newRow("full-width letters") << "ＡＢ" << 4;
    QTest::newRow("kanji") << "色" << 2;
    QTest::newRow("half-width katakana") << "ｱｲｳ" << 3;
    // The half-width ｱ takes one byte, 色 two and A one, 4 in all for three characters.
    QTest::newRow("mixed") << "ｱ色A" << 4;
    // The emoji is two UTF-16 units in a QString but a single character, so it costs one ? and not
    // two.
    QTest::newRow("not in CP932 becomes ?") << "😀" << 1;
    // 1 for e and 1 for the accent's ?.
    QTest::newRow("combining accent not in CP932") << "e\u0301" << 2;
}

void TestText::cp932Length() {
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(Cp932Length(text), std::size_t(bytes));
}

TAVRELLO_TEST_MAIN(TestText)
#include "tst_text.moc"
