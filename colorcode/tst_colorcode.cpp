#include "colorcode.h"
#include "reference_model.h"

#include <QTest>

#include <random>


class TestColorCode : public QObject {
    Q_OBJECT

private slots:
    void colorToCode_data();
    void colorToCode();
    void codeToColor_data();
    void codeToColor();
    void codeToColorFails_data();
    void codeToColorFails();
    void roundTripEveryColor();
    void matchesReferenceOnGeneratedEntries();
};

void TestColorCode::colorToCode_data() {
    QTest::addColumn<qint32>("color");
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("black") << qint32(0) << QByteArray("000000");
    QTest::newRow("white") << qint32(0x00FFFFFF) << QByteArray("FFFFFF");
    QTest::newRow("pure red is low byte") << qint32(0x000000FF) << QByteArray("0000FF");
    QTest::newRow("pure blue is high byte") << qint32(0x00FF0000) << QByteArray("FF0000");
    QTest::newRow("navy") << qint32(0x00800000) << QByteArray("800000");
    QTest::newRow("letters uppercase") << qint32(0x00abcdef) << QByteArray("ABCDEF");
    QTest::newRow("clBtnFace drops top byte") << qint32(0xFF00000F) << QByteArray("00000F");
    QTest::newRow("-1") << qint32(-1) << QByteArray("FFFFFF");
    QTest::newRow("top byte 0x12") << qint32(0x12345678) << QByteArray("345678");
}

void TestColorCode::colorToCode() {
    QFETCH(qint32, color);
    QFETCH(QByteArray, code);
    QCOMPARE(QByteArray::fromStdString(ColorToCode(color)), code);
}

void TestColorCode::codeToColor_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<qint32>("color");
    QTest::newRow("empty is black") << QByteArray("") << qint32(0);
    QTest::newRow("0000FF") << QByteArray("0000FF") << qint32(255);
    QTest::newRow("0000ff") << QByteArray("0000ff") << qint32(255);
    QTest::newRow("aBcDeF") << QByteArray("aBcDeF") << qint32(0x00ABCDEF);
    QTest::newRow("short FF right-aligned") << QByteArray("FF") << qint32(255);
    QTest::newRow("00000000FF ten digits") << QByteArray("00000000FF") << qint32(255);
    QTest::newRow("12345678 sets top byte") << QByteArray("12345678") << qint32(0x12345678);
    QTest::newRow("FF00000F is clBtnFace") << QByteArray("FF00000F") << qint32(-16777201);
    QTest::newRow("FFFFFFFF") << QByteArray("FFFFFFFF") << qint32(-1);
    QTest::newRow("0FFFFFFFF") << QByteArray("0FFFFFFFF") << qint32(-1);
    QTest::newRow("eight digits after zeros")
        << QByteArray("0000000087654321") << qint32(0x87654321);
    QTest::newRow("megabyte of zeros then 1") << (QByteArray(1 << 20, '0') + "1") << qint32(1);
}

void TestColorCode::codeToColor() {
    QFETCH(QByteArray, entry);
    QFETCH(qint32, color);
    QCOMPARE(CodeToColor(entry.toStdString()), color);
}

void TestColorCode::codeToColorFails_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::newRow("123456789 nine significant digits overflow") << QByteArray("123456789");
    QTest::newRow("FFFFFFFFF nine digits") << QByteArray("FFFFFFFFF");
    QTest::newRow("leading space") << QByteArray(" FF");
    QTest::newRow("trailing space") << QByteArray("FF ");
    QTest::newRow("#FFFFFF") << QByteArray("#FFFFFF");
    QTest::newRow("#FF0000") << QByteArray("#FF0000");
    QTest::newRow("$FF second dollar") << QByteArray("$FF");
    QTest::newRow("0xFF") << QByteArray("0xFF");
    QTest::newRow("+FF") << QByteArray("+FF");
    QTest::newRow("-1") << QByteArray("-1");
    QTest::newRow("G not a digit") << QByteArray("00000G");
    QTest::newRow("zz") << QByteArray("zz");
    QTest::newRow("NUL inside") << QByteArray("F\0F", 3);
    QTest::newRow("full-width digit") << QByteArray("０");
    QTest::newRow("kanji") << QByteArray("色");
    QTest::newRow("format look-alike") << QByteArray("%s%n");
    QTest::newRow("megabyte of F") << QByteArray(1 << 20, 'F');
}

void TestColorCode::codeToColorFails() {
    QFETCH(QByteArray, entry);
    const std::string text = entry.toStdString();
    try {
        const TColor color = CodeToColor(text);
        QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(color)));
    } catch (const EConvertError &e) {
        QCOMPARE(QByteArray::fromStdString(e.Message()),
                 QByteArray::fromStdString(ReferenceMessage(text)));
    }
}

void TestColorCode::roundTripEveryColor() {
    for (TColor color = 0; color <= 0x00FFFFFF; ++color) {
        if (CodeToColor(ColorToCode(color)) != color)
            QFAIL(qPrintable(QString::number(color, 16)));
    }
    // The top byte is dropped on the way out, whatever it holds.
    for (const std::uint32_t top : {0x01000000u, 0x7F000000u, 0x80000000u, 0xFF000000u}) {
        const auto color = static_cast<TColor>(top | 0x00123456u);
        QCOMPARE(CodeToColor(ColorToCode(color)), 0x00123456);
    }
}

void TestColorCode::matchesReferenceOnGeneratedEntries() {
    static const std::string_view pieces[] = {
        "0", "0",  "0",  "1",  "7",   "9", "a", "f", "A", "F",
        "c", "E",  "#",  "$",  "x",   "X", "+", "-", " ", std::string_view("\0", 1),
        "g", "０", "ｆ", "色", "\xff"};
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    int accepted = 0, rejected = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string entry;
        for (int n = length(random); n > 0; --n)
            entry += pieces[pick(random)];
        const std::optional<TColor> expected = ReferenceCodeToColor(entry);
        try {
            const TColor color = CodeToColor(entry);
            if (!expected || *expected != color)
                QFAIL(qPrintable("accepted differently: " + QByteArray::fromStdString(entry)));
            ++accepted;
        } catch (const EConvertError &e) {
            if (expected)
                QFAIL(qPrintable("rejected: " + QByteArray::fromStdString(entry)));
            QCOMPARE(e.Message(), ReferenceMessage(entry));
            ++rejected;
        }
    }
    // Both outcomes must be well represented, or the comparison proves little.
    QVERIFY2(accepted > 10000 && rejected > 10000,
             qPrintable(QStringLiteral("%1 accepted, %2 rejected").arg(accepted).arg(rejected)));
}

QTEST_APPLESS_MAIN(TestColorCode)
#include "tst_colorcode.moc"
