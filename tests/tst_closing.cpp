// Closing the program's windows natively on Wayland (under
// tests/under-wayland.sh) just as the compositor answers the window's last
// frame. The test holds that answer on Qt's frame-event thread, inside its
// destroying the answered callback, and closes the window meanwhile: Qt's
// Wayland client before 6.8 then destroys the callback a second time as the
// window closes, and libwayland aborts the program.
#include "testing.h"

#include "colordialog.h"
#include "formfixture.h"

#include <QApplication>
#include <QTimer>

#include <wayland-client-core.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace {

const std::thread::id mainThread = std::this_thread::get_id();
std::atomic<bool> holdNextAnswer{false};
std::atomic<bool> holding{false};

// Longer than the compositor takes to answer a frame, shorter than a closing
// window waits for its answer.
constexpr std::chrono::milliseconds holdFor{200};

} // namespace

// The executable's own definition comes before libwayland's for every library
// of the process, Qt's Wayland client among them.
extern "C" void wl_proxy_destroy(wl_proxy *proxy) {
    using Destroy = void (*)(wl_proxy *);
    static const auto destroy = reinterpret_cast<Destroy>(dlsym(RTLD_NEXT, "wl_proxy_destroy"));
    const bool hold = std::this_thread::get_id() != mainThread &&
                      std::strcmp(wl_proxy_get_class(proxy), "wl_callback") == 0 &&
                      holdNextAnswer.exchange(false);
    if (hold) {
        holding = true;
        std::this_thread::sleep_for(holdFor);
    }
    destroy(proxy);
    if (hold)
        holding = false;
}

Q_DECLARE_METATYPE(std::function<void()>)

class TestClosing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closesAsItsLastFrameIsAnswered_data();
    void closesAsItsLastFrameIsAnswered();
    void cleanup();
};

namespace {

// Once `window` is on the screen, has it draw a frame and returns once the
// compositor's answer is held; the window is then the only one drawing.
void HoldAnswerOfNextFrame(QWidget &window) {
    QVERIFY2(QTest::qWaitForWindowExposed(&window), "the window is not shown");
    QTest::qWait(200); // the first frames answered
    holdNextAnswer = true;
    window.update();
    QVERIFY2(QTest::qWaitFor([] { return holding.load(); }, 5000), "no frame of it answered");
}

// Runs a modal dialog for real and closes it with `key` once the answer to its
// frame is held.
std::function<int(QDialog &)> ClosedWhenHeld(Qt::Key key) {
    return [key](QDialog &dialog) {
        QTimer::singleShot(0, &dialog, [&dialog, key] {
            HoldAnswerOfNextFrame(dialog);
            if (!QTest::currentTestFailed())
                QTest::keyClick(&dialog, key);
            else
                dialog.reject();
        });
        return dialog.exec();
    };
}

// Each case opens a window, holds its frame's answer and closes it as a user
// does.
using Case = std::function<void()>;

} // namespace

void TestClosing::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    QApplication::setCursorFlashTime(0); // a field's caret would draw frames of its own
}

void TestClosing::closesAsItsLastFrameIsAnswered_data() {
    QTest::addColumn<Case>("closeWhileAnswered");

    QTest::newRow("main window, closed as the desktop closes it") << Case([] {
        FixtureForm form("", "");
        form.show();
        HoldAnswerOfNextFrame(form);
        if (QTest::currentTestFailed())
            return;
        form.close();
        QVERIFY(!form.isVisible());
    });
    QTest::newRow("color dialog, Escape") << Case([] {
        FixtureForm owner("", "");
        TColorDialog colors(&owner);
        ScriptedDialogs dialogs(ClosedWhenHeld(Qt::Key_Escape));
        QVERIFY(!colors.Execute());
    });
    QTest::newRow("error box, Enter") << Case([] {
        FixtureForm form("buttonClick", "editKeyPress");
        form.Bind();
        form.failClick = true;
        ScriptedDialogs dialogs(ClosedWhenHeld(Qt::Key_Return));
        form.button->click();
        QCOMPARE(dialogs.count(), 1);
    });
}

void TestClosing::closesAsItsLastFrameIsAnswered() {
    QFETCH(Case, closeWhileAnswered);
    closeWhileAnswered();
    // The held answer is let go, its callback destroyed, and the program still
    // runs: a second destroy would have been the window's as it closed.
    QTRY_VERIFY(!holding);
    QTest::qWait(100);
}

void TestClosing::cleanup() {
    // A case that failed holds no later window's frame.
    holdNextAnswer = false;
    QTRY_VERIFY(!holding);
}

TAVRELLO_TEST_MAIN(TestClosing)
#include "tst_closing.moc"
