#include "lastframe.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>

namespace {

bool FrameCallbackRace() {
    static const bool racy = QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                             QLibraryInfo::version() < QVersionNumber(6, 8);
    return racy;
}

// Ends `loop` once no frame of the window it watches is awaited and Qt's
// frame-event thread is done with the last: Qt delivers an update request only
// with no frame awaited, and takes the lock that thread holds to the end of an
// answer when asked for the next. One request may be answered for an earlier
// frame while a later one is awaited, so the second answer is the one counted.
class FrameAnswered : public QObject {
public:
    FrameAnswered(QWindow &window, QEventLoop &loop) : window_(window), loop_(loop) {
        window.installEventFilter(this);
    }
    ~FrameAnswered() override { window_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        window_.requestUpdate();
        if (++answers_ == 2)
            loop_.quit();
        // A window on its way out draws nothing more on request: a frame drawn
        // now would be one more answer to await.
        return true;
    }

private:
    QWindow &window_;
    QEventLoop &loop_;
    int answers_ = 0;
};

} // namespace

void AwaitLastFrame(QWidget &widget) {
    static bool awaiting = false; // a close that comes while one is awaited
    QWindow *window = widget.windowHandle();
    if (!FrameCallbackRace() || awaiting || !window)
        return;
    awaiting = true;
    QEventLoop loop;
    FrameAnswered watch(*window, loop);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    window->requestUpdate(); // answered from the event loop, never at once
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    awaiting = false;
}
