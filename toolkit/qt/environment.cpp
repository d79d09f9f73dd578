#include "environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool IsOwnPrivateDirectory(const std::string &path) {
    struct stat status {};
    return !path.empty() && lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

const char *NonEmpty(const char *value) {
    return value && *value ? value : nullptr;
}

} // namespace

std::string UsableRuntimeFolder(const std::vector<std::string> &candidates) {
    for (const std::string &candidate : candidates)
        if (IsOwnPrivateDirectory(candidate))
            return candidate;
    return {};
}

bool SessionBusMissing(const char *address, const std::string &runtimeFolder) {
    if (NonEmpty(address))
        return false;
    // libdbus looks for this socket before it falls back to autolaunching.
    struct stat status {};
    const std::string socket = runtimeFolder + "/bus";
    return runtimeFolder.empty() || stat(socket.c_str(), &status) != 0 ||
           !S_ISSOCK(status.st_mode) || status.st_uid != getuid();
}

void KeepEnvironmentClean() {
    // Qt asks for the runtime folder at start (to see whether it runs in a
    // sandbox) and, when the variable is unset, makes $TMPDIR/runtime-<user>.
    if (!NonEmpty(std::getenv("XDG_RUNTIME_DIR"))) {
        std::vector<std::string> candidates = {"/run/user/" + std::to_string(geteuid())};
        if (const char *home = NonEmpty(std::getenv("HOME")))
            candidates.emplace_back(home);
        const std::string folder = UsableRuntimeFolder(candidates);
        if (!folder.empty())
            setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }

    // Without a bus, libdbus would run dbus-launch, whose bus outlives the
    // program and which writes under $HOME/.dbus and the runtime folder.
    // "disabled:" names no transport libdbus can reach: the connection fails
    // at once and Qt goes on without D-Bus, as when no bus can be started.
    const char *runtime = NonEmpty(std::getenv("XDG_RUNTIME_DIR"));
    if (SessionBusMissing(std::getenv("DBUS_SESSION_BUS_ADDRESS"), runtime ? runtime : ""))
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void KeepGtkAccessibilityOut() {
    setenv("NO_AT_BRIDGE", "1", 1);
}
