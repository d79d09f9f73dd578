// Which window system the program runs on, chosen before Qt starts.
#pragma once

#include <QByteArray>

struct TWindowSystem {
    enum Kind { X11, Wayland, None, Other };
    Kind kind = None;
    QByteArray name; // the display tried, or the platform the user named
};

// Places windows need a window system that lets the program place them: an X
// display (X11 or XWayland) that accepts a connection is preferred, even in a
// Wayland session; with none, native Wayland. The user's -platform or
// QT_QPA_PLATFORM always wins; -display asks for X. Sets QT_QPA_PLATFORM for
// Qt and returns what will be tried; None when no window system answered.
TWindowSystem ChooseWindowSystem(int argc, char **argv);
