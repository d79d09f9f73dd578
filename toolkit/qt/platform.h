// Which window system the program runs on, chosen before Qt starts.
#pragma once

#include <QByteArray>

#include <vector>

struct TWindowSystem {
    enum Kind { X11, Wayland, None, Other };
    Kind kind = None;
    QByteArray name; // the display tried, or the platform the user named
};

// Places windows need a window system that lets the program place them: an X
// display (X11 or XWayland) that accepts a connection is preferred, even in a
// Wayland session, unless the compositor would stretch an X window there
// (XWouldBeStretched); with no X display, native Wayland. The user's -platform
// or QT_QPA_PLATFORM always wins; -display asks for X. Sets QT_QPA_PLATFORM for
// Qt and returns what will be tried; None when no window system answered.
TWindowSystem ChooseWindowSystem(int argc, char **argv);

// One output as the compositor announces it: its current mode in pixels, its
// place in the compositor's space and the buffer scale it prefers.
struct TWaylandOutput {
    int x = 0, y = 0;
    int width = 0, height = 0;
    int scale = 1;
};

// The X display's screen in XWayland: its size in pixels, and the density it
// tells X programs (Xft.dpi, 96 where unset).
struct TXScreen {
    int width = 0, height = 0;
    double dpi = 96;
};

// Whether an X window would not be drawn at the outputs' own pixels: XWayland's
// screen has fewer pixels than the outputs (a logical layout, whose scale the
// compositor applies to X windows by stretching them), or the outputs want a
// scale above 1 while X programs are told 96 dpi. Outputs at one place (a
// mirror) count once. False with no output.
bool XWouldBeStretched(const std::vector<TWaylandOutput> &outputs, const TXScreen &screen);
