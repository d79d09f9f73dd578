// The window system chosen before Qt starts: when an X window would be
// stretched by the compositor.
#include "testing.h"

#include "platform.h"

#include <vector>

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void xWouldBeStretched_data();
    void xWouldBeStretched();
};

using TOutputs = std::vector<TWaylandOutput>;
// A type must be known to the meta-type system before a data column can carry it.
Q_DECLARE_METATYPE(TOutputs)
Q_DECLARE_METATYPE(TXScreen)

void TestPlatform::xWouldBeStretched_data() {
    // A stretch shows in two ways: X has fewer pixels than the panel's mode, or it has them all
    // but its dpi tells programs to draw smaller than the output's scale.
    QTest::addColumn<TOutputs>("outputs"); // x, y, mode width, height, scale
    QTest::addColumn<TXScreen>("screen");  // XWayland's width, height, Xft.dpi
    QTest::addColumn<bool>("stretched");
    const TOutputs panel2x = {{0, 0, 1920, 1200, 2}};
    QTest::newRow("scale 1") << TOutputs{{0, 0, 1920, 1200, 1}} << TXScreen{1920, 1200, 96}
                             << false;
    // 1920 / 1536 is 1.25, so each X pixel would cover more than one of the panel's.
    QTest::newRow("logical layout at 1.25") << panel2x << TXScreen{1536, 960, 96} << true;
    QTest::newRow("logical layout at 1.5") << panel2x << TXScreen{1280, 800, 96} << true;
    // 1920 / 1.75 is 1097.1 and 1200 / 1.75 is 685.7, so the screen size need not divide the mode
    // evenly.
    QTest::newRow("logical layout at 1.75, rounded") << panel2x << TXScreen{1096, 685, 96} << true;
    QTest::newRow("logical layout at 2") << panel2x << TXScreen{960, 600, 96} << true;
    QTest::newRow("integer scale 2, X told 192 dpi")
        << panel2x << TXScreen{1920, 1200, 192} << false;
    QTest::newRow("integer scale 2, X told 96 dpi") << panel2x << TXScreen{1920, 1200, 96} << true;
    QTest::newRow("X scaled up by the compositor to 1.5, told 144 dpi")
        << panel2x << TXScreen{1920, 1200, 144} << false;
    QTest::newRow("a pixel short of the panel is no stretch")
        << TOutputs{{0, 0, 1920, 1200, 1}} << TXScreen{1919, 1200, 96} << false;
    QTest::newRow("two monitors side by side, bounding box larger")
        << TOutputs{{0, 0, 1920, 1200, 1}, {1920, 0, 1280, 1024, 1}} << TXScreen{3200, 1200, 96}
        << false;
    // The first monitor gets 1280 of the 3200 X pixels for its 1920; unstretched, the two would
    // need 3840.
    QTest::newRow("one of two monitors at 1.5")
        << TOutputs{{0, 0, 1920, 1200, 2}, {1280, 0, 1920, 1200, 1}} << TXScreen{3200, 1200, 96}
        << true;
    // Added up, the two would ask for 3840 pixels across and look stretched.
    QTest::newRow("a mirror counts once") << TOutputs{{0, 0, 1920, 1200, 1}, {0, 0, 1920, 1200, 1}}
                                          << TXScreen{1920, 1200, 96} << false;
    QTest::newRow("no output") << TOutputs{} << TXScreen{1280, 800, 96} << false;
    QTest::newRow("no mode announced")
        << TOutputs{{0, 0, 0, 0, 2}} << TXScreen{1280, 800, 96} << false;
}

// Outputs and screen are passed as plain values, so a row can describe monitors the test machine
// does not have.
void TestPlatform::xWouldBeStretched() {
    QFETCH(TOutputs, outputs);
    QFETCH(TXScreen, screen);
    QFETCH(bool, stretched);
    QCOMPARE(XWouldBeStretched(outputs, screen), stretched);
}

TAVRELLO_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
