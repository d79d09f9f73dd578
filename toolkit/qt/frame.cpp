#include "frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_connection_t *X() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t *x, const char *name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, false, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_atom_t FrameExtents(xcb_connection_t *x) {
    static const xcb_atom_t atom = Atom(x, "_NET_FRAME_EXTENTS");
    return atom;
}

} // namespace

std::optional<QMargins> KnownFrame(const QWidget &window) {
    xcb_connection_t *x = X();
    if (!x) {
        // Qt 6.11 keeps a widget's frame geometry at its client area on
        // Wayland; its window's frame margins follow the title bar Qt draws.
        if (const QWindow *handle = window.windowHandle())
            return handle->frameMargins();
        const QRect outer = window.frameGeometry(), inner = window.geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            x, xcb_get_property(x, false, window.winId(), FrameExtents(x), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto *extents = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom, in the screen's pixels, which Qt may scale
    const qreal scale = window.devicePixelRatioF();
    const auto scaled = [scale](quint32 pixels) { return qRound(pixels / scale); };
    return QMargins(scaled(extents[0]), scaled(extents[2]), scaled(extents[1]), scaled(extents[3]));
}

void RequestFrame(const QWidget &window) {
    xcb_connection_t *x = X();
    if (!x)
        return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window.winId();
    request.type = Atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    xcb_send_event(x, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(x);
}

void MapUntied(QWidget &window) {
    if (!X() || window.isVisible() || !window.parentWidget())
        return;
    // Made now, where it stands, and with no native window forced on its owner's controls.
    window.createWinId();
    // Qt then names the program's group leader as what it is transient for.
    window.windowHandle()->setTransientParent(nullptr);
}

TFrameWatch::TFrameWatch(QWidget &window, std::function<void()> changed)
    : QObject(&window), window_(window), changed_(std::move(changed)) {
    active_ = X() != nullptr;
    if (active_)
        QCoreApplication::instance()->installNativeEventFilter(this);
}

TFrameWatch::~TFrameWatch() {
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool TFrameWatch::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    if (window_.testAttribute(Qt::WA_WState_Created) && notify->window == window_.winId() &&
        notify->atom == FrameExtents(X()))
        // Queued, so that Qt has marked its own idea of the frame stale first.
        QMetaObject::invokeMethod(this, changed_, Qt::QueuedConnection);
    return false;
}
