// Native color values on Qt's colors: the named system colors through the
// palette, the rest in blue-green-red order.
#include "testing.h"

#include "colors.h"

#include <QPalette>

class TestColors : public QObject {
    Q_OBJECT

private slots:
    void systemColorsResolveThroughThePalette();
};

void TestColors::systemColorsResolveThroughThePalette() {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::WindowText, QColor(4, 5, 6));
    QCOMPARE(ToQColor(clBtnFace, palette), QColor(1, 2, 3));
    QCOMPARE(ToQColor(clWindowText, palette), QColor(4, 5, 6));
    QCOMPARE(ToQColor(0x000000FF, palette), QColor(255, 0, 0));        // red is the low byte
    QCOMPARE(ToQColor(0x12345678, palette), QColor(0x78, 0x56, 0x34)); // top byte ignored
    QCOMPARE(FromQColor(QColor(0x11, 0x22, 0x33)), TColor(0x00332211));
}

TAVRELLO_TEST_MAIN(TestColors)
#include "tst_colors.moc"
