// Starts a program and reports how long its first real top-level window (more
// than one pixel each way) took to be mapped, and the process's peak resident
// memory once that window has painted. Under Wine the program's process is
// the one started, so its peak is the Windows program's own: bench/startup
// and bench/windows-startup both measure with it.
// Run on an X server without a window manager, so the map is the program's own.
// Usage: measure-startup SETTLE_MS PROGRAM [ARGS...]   prints "MAP_MS PEAK_KB"
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A placeholder such as a one-pixel owner window for the task bar is not what
// the user waits for.
bool IsRealWindow(xcb_connection_t *x, xcb_window_t window) {
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    const bool real = geometry && geometry->width > 1 && geometry->height > 1;
    std::free(geometry);
    return real;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SETTLE_MS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "measure-startup: no X display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror("posix_spawnp");
        return 2;
    }

    double mapMs = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapMs < 0 && poll(&fd, 1, 30000) > 0) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY && !map->override_redirect &&
                mapMs < 0) {
                const double at = std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count();
                if (IsRealWindow(x, map->window))
                    mapMs = at;
            }
            std::free(event);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peakKb = PeakResidentKb(pid);
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    xcb_disconnect(x);
    if (mapMs < 0) {
        std::fprintf(stderr, "measure-startup: %s mapped no window\n", argv[2]);
        return 1;
    }
    std::printf("%.1f %ld\n", mapMs, peakKb);
    return 0;
}
