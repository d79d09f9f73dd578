// What the process's environment must say before Qt starts, so that a run
// leaves no folder, file or process behind on a desktop that lacks the usual
// per-user services.
#pragma once

#include <string>
#include <vector>

// The first of `candidates` that Qt accepts as the runtime folder as it stands:
// a real directory (not a link), owned by the effective user, mode 0700. Qt
// creates and complains about any other choice. Empty when none qualifies.
std::string UsableRuntimeFolder(const std::vector<std::string> &candidates);

// True when D-Bus would have to start a session bus to connect: no address is
// given and `runtimeFolder` (may be empty) holds no bus socket of this user.
bool SessionBusMissing(const char *address, const std::string &runtimeFolder);

// Applies both: with XDG_RUNTIME_DIR unset, points it at /run/user/<uid> or
// else the home folder when Qt accepts it; with no session bus, sets an
// address that connects nowhere, so that nothing is autolaunched. Where a
// session bus exists the environment is left alone: the accessibility bridge
// reaches it as before.
void KeepEnvironmentClean();

// Keeps GTK's accessibility bridge out of the process. Qt's GTK theme starts
// GTK for its settings, and GTK would then register the process with the
// accessibility registry a second time, as an application with no window:
// every control here is Qt's, told by Qt's own bridge. The bridge reads
// NO_AT_BRIDGE as GTK starts it.
void KeepGtkAccessibilityOut();
