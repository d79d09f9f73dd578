#include "platform.h"

#include <QList>
#include <QtGlobal>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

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

// An X display that accepted a connection, and what its screen is.
class XDisplay {
public:
    explicit XDisplay(const QByteArray &display) {
        if (display.isEmpty())
            return;
        int number = 0;
        connection_ = xcb_connect(display.constData(), &number);
        if (xcb_connection_has_error(connection_))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (; screens.rem && number > 0; --number)
            xcb_screen_next(&screens);
        screen_ = screens.rem ? screens.data : nullptr;
    }
    ~XDisplay() {
        if (connection_)
            xcb_disconnect(connection_);
    }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool Answers() const { return screen_ != nullptr; }

    TXScreen Screen() const { return {screen_->width_in_pixels, screen_->height_in_pixels, Dpi()}; }

private:
    // Xft.dpi from the X resources, as Qt reads it; 96 where unset.
    double Dpi() const {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection_, false, screen_->root, XCB_ATOM_RESOURCE_MANAGER,
                             XCB_ATOM_STRING, 0, 1 << 16);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply)
            return 96;
        const std::string resources(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                    xcb_get_property_value_length(reply.get()));
        static constexpr std::string_view key = "Xft.dpi:";
        for (size_t line = 0; line < resources.size();) {
            const size_t end = std::min(resources.find('\n', line), resources.size());
            if (resources.compare(line, key.size(), key) == 0) {
                const double dpi = std::strtod(resources.c_str() + line + key.size(), nullptr);
                if (dpi > 0)
                    return dpi;
            }
            line = end + 1;
        }
        return 96;
    }

    xcb_connection_t *connection_ = nullptr;
    const xcb_screen_t *screen_ = nullptr;
};

// The outputs a Wayland compositor announces, read over a connection of our
// own that lasts two round trips. Nothing when it does not answer in time.
class WaylandOutputs {
public:
    static std::optional<std::vector<TWaylandOutput>> Read() {
        // WAYLAND_DEBUG is for Qt's connection: this one is kept out of its log.
        const QByteArray debug = qgetenv("WAYLAND_DEBUG");
        qunsetenv("WAYLAND_DEBUG");
        wl_display *display = wl_display_connect(nullptr);
        if (!debug.isNull())
            qputenv("WAYLAND_DEBUG", debug);
        if (!display)
            return std::nullopt;
        WaylandOutputs probe;
        wl_registry *registry = wl_display_get_registry(display);
        wl_registry_add_listener(registry, &registryListener, &probe);
        // The first round trip announces the outputs, the second their modes.
        // A busy machine can slow a compositor to hundreds of milliseconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const bool answered = RoundTrip(display, deadline) && RoundTrip(display, deadline);
        for (auto &[output, announced] : probe.outputs_)
            wl_output_destroy(output);
        wl_registry_destroy(registry);
        wl_display_disconnect(display);
        if (!answered)
            return std::nullopt;
        std::vector<TWaylandOutput> outputs;
        for (auto &[output, announced] : probe.outputs_)
            outputs.push_back(announced);
        return outputs;
    }

private:
    // wl_display_roundtrip, but given up on after a while: a compositor that
    // does not answer must not hold up the start for good.
    static bool RoundTrip(wl_display *display, std::chrono::steady_clock::time_point deadline) {
        bool done = false;
        wl_callback *callback = wl_display_sync(display);
        static const wl_callback_listener listener = {
            [](void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; }};
        wl_callback_add_listener(callback, &listener, &done);
        bool failed = false;
        while (!done && !failed) {
            while (wl_display_prepare_read(display) != 0)
                if (wl_display_dispatch_pending(display) < 0)
                    failed = true;
            if (failed || done) {
                wl_display_cancel_read(display);
                break;
            }
            wl_display_flush(display);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd fd{wl_display_get_fd(display), POLLIN, 0};
            if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0) {
                wl_display_cancel_read(display);
                failed = true;
                break;
            }
            if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
                failed = true;
        }
        wl_callback_destroy(callback);
        return done && !failed;
    }

    static void Global(void *data, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version) {
        // Version 2 has the scale; the mode comes with any.
        if (std::strcmp(interface, wl_output_interface.name) != 0)
            return;
        auto *output = static_cast<wl_output *>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        auto &probe = *static_cast<WaylandOutputs *>(data);
        probe.outputs_[output] = {};
        wl_output_add_listener(output, &outputListener, &probe);
    }

    static TWaylandOutput &Of(void *data, wl_output *output) {
        return static_cast<WaylandOutputs *>(data)->outputs_[output];
    }

    static constexpr wl_registry_listener registryListener = {
        Global, [](void *, wl_registry *, uint32_t) {}};
    static constexpr wl_output_listener outputListener = {
        [](void *data, wl_output *output, int32_t x, int32_t y, int32_t, int32_t, int32_t,
           const char *, const char *, int32_t) {
            Of(data, output).x = x;
            Of(data, output).y = y;
        },
        [](void *data, wl_output *output, uint32_t flags, int32_t width, int32_t height, int32_t) {
            if (flags & WL_OUTPUT_MODE_CURRENT) {
                Of(data, output).width = width;
                Of(data, output).height = height;
            }
        },
        [](void *, wl_output *) {},
        [](void *data, wl_output *output, int32_t scale) { Of(data, output).scale = scale; },
    };

    std::map<wl_output *, TWaylandOutput> outputs_;
};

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

// In a Wayland session, whether the compositor would stretch the program's
// X window (Qt would draw it at 96 dpi on fewer pixels than the screen has)
// where natively on Wayland Qt draws at the output's scale.
bool SharperOnWayland(const XDisplay &x) {
    // WAYLAND_SOCKET hands over a connection that only one client may take: Qt.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return false;
    const std::optional<std::vector<TWaylandOutput>> outputs = WaylandOutputs::Read();
    return outputs && XWouldBeStretched(*outputs, x.Screen());
}

TWindowSystem Choose(int argc, char **argv) {
    const char *display = Option(argc, argv, "-display");
    if (const char *platform = Option(argc, argv, "-platform"))
        return Named(platform, display);
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return Named(qgetenv("QT_QPA_PLATFORM"), display);
    const QByteArray x = display ? QByteArray(display) : qgetenv("DISPLAY");
    if (display) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return {TWindowSystem::X11, x};
    }
    if (const XDisplay answering(x); answering.Answers()) {
        if (SharperOnWayland(answering)) {
            // Should Qt's Wayland plugin fail after all, X is still there.
            qputenv("QT_QPA_PLATFORM", "wayland;xcb");
            return {TWindowSystem::Wayland, WaylandName()};
        }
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

bool XWouldBeStretched(const std::vector<TWaylandOutput> &outputs, const TXScreen &screen) {
    std::map<std::pair<int, int>, std::int64_t> pixels; // by place, the largest
    int scale = 1;
    for (const TWaylandOutput &output : outputs) {
        std::int64_t &at = pixels[{output.x, output.y}];
        at = std::max(at, std::int64_t(output.width) * output.height);
        scale = std::max(scale, output.scale);
    }
    std::int64_t wanted = 0;
    for (const auto &[place, count] : pixels)
        wanted += count;
    if (wanted == 0)
        return false;
    // A little slack for a logical size rounded to whole pixels.
    const std::int64_t x = std::int64_t(screen.width) * screen.height;
    if (x * 50 < wanted * 49)
        return true;
    return scale > 1 && screen.dpi <= 96;
}
