// The frame the window system puts around a top-level window, where it is
// known, and notice of its changes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>

#include <functional>
#include <optional>

class QWidget;

// On X, the frame the window manager publishes (_NET_FRAME_EXTENTS); nothing
// while it publishes none, because the frame Qt then derives from the window
// tree can hold invisible shadows. Elsewhere Qt's own frame margins (on
// Wayland Qt draws the title bar itself).
std::optional<QMargins> KnownFrame(const QWidget &window);

// Asks an X window manager to publish, before the window is mapped, the frame
// it will put around it.
void RequestFrame(const QWidget &window);

// On X, has the not yet shown `window` mapped transient for the program's
// group, not for the window it belongs to. Window managers that stack a
// group's dialogs above the group keep it above that window all the same.
void MapUntied(QWidget &window);

// Calls `changed` each time an X window manager publishes or changes the frame
// of `window`, once Qt has taken the change in too.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TFrameWatch(QWidget &window, std::function<void()> changed);
    ~TFrameWatch() override;
    // Whether notices come at all: only an X window manager sends them.
    bool Active() const { return active_; }
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override;

private:
    QWidget &window_;
    std::function<void()> changed_;
    bool active_ = false;
};
