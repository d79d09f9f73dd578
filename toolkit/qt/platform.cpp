#include "platform.h"

#include <QList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The value following `option` in argv, which Qt accepts with one dash or two.
const char *Option(int argc, char **argv, const char *option) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (std::strcmp(arg, option) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

bool XAnswers(const QByteArray &display) {
    if (display.isEmpty())
        return false;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    const bool answers = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return answers;
}

// The socket Qt's Wayland plugin connects to: WAYLAND_DISPLAY, by default
// "wayland-0", relative to XDG_RUNTIME_DIR unless absolute.
QByteArray WaylandSocket() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        name = "wayland-0";
    if (name.startsWith('/'))
        return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QByteArray() : runtime + '/' + name;
}

bool WaylandAnswers() {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return true; // a connection handed over by the compositor
    const QByteArray path = WaylandSocket();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

QByteArray WaylandName() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    return name.isEmpty() ? QByteArray("wayland-0") : name;
}

TWindowSystem Named(QByteArray platform, const char *display) {
    // "xcb:option=value" and "wayland;xcb" are Qt's too; the first name decides.
    const QByteArray first = platform.split(';').front().split(':').front();
    if (first == "xcb")
        return {TWindowSystem::X11, display ? QByteArray(display) : qgetenv("DISPLAY")};
    if (first == "wayland" || first.startsWith("wayland-"))
        return {TWindowSystem::Wayland, WaylandName()};
    return {TWindowSystem::Other, platform};
}

// Qt's Adwaita title bar (Qt 6.8 under GNOME) counts its invisible shadow into
// the frame that Qt reports, which then cannot be taken out of the layout's
// size without cutting the controls; Qt's plain one reports what it draws.
// The user's choice wins.
TWindowSystem WithKnownFrame(TWindowSystem system) {
    if (system.kind == TWindowSystem::Wayland &&
        qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION"))
        qputenv("QT_WAYLAND_DECORATION", "bradient");
    return system;
}

TWindowSystem Choose(int argc, char **argv) {
    const char *display = Option(argc, argv, "-display");
    if (const char *platform = Option(argc, argv, "-platform"))
        return Named(platform, display);
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return Named(qgetenv("QT_QPA_PLATFORM"), display);
    const QByteArray x = display ? QByteArray(display) : qgetenv("DISPLAY");
    if (display || XAnswers(x)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {TWindowSystem::X11, x};
    }
    if (WaylandAnswers()) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return {TWindowSystem::Wayland, WaylandName()};
    }
    // Nothing answered: Qt's own choice fails and says why.
    return {TWindowSystem::None, {}};
}

} // namespace

TWindowSystem ChooseWindowSystem(int argc, char **argv) {
    return WithKnownFrame(Choose(argc, argv));
}
