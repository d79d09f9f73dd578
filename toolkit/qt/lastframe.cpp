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

// Ends `loop` once no frame of the window it watches is awaited: Qt delivers an
// update request to an exposed window only then, and exposes again a window
// it had taken as unexposed when its late frame is answered.
class FrameAnswered : public QObject {
public:
    FrameAnswered(QWindow &window, QEventLoop &loop) : window_(window), loop_(loop) {
        window.installEventFilter(this);
    }
    ~FrameAnswered() override { window_.removeEventFilter(this); }

    bool answered = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        const bool updateRequest = event->type() == QEvent::UpdateRequest;
        if (updateRequest || (event->type() == QEvent::Expose && window_.isExposed())) {
            answered = true;
            loop_.quit();
        }
        // A window on its way out draws nothing more: a frame drawn now would
        // be one more answer to await.
        return updateRequest;
    }

private:
    QWindow &window_;
    QEventLoop &loop_;
};

} // namespace

void AwaitLastFrame(QWidget &widget) {
    static bool awaiting = false; // a close that comes while one is awaited
    QWindow *window = widget.windowHandle();
    if (!FrameCallbackRace() || awaiting || !window || !window->isExposed())
        return;
    awaiting = true;
    QEventLoop loop;
    FrameAnswered watch(*window, loop);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    window->requestUpdate();
    if (!watch.answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    awaiting = false;
}
