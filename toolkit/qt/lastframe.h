// A window of the program closes only once the compositor has answered the last
// frame it drew.
#pragma once

#include <QWidget>

// Qt's Wayland client before 6.8 destroys a closing window's frame callback
// without the lock its frame-event thread takes to destroy the same callback
// when the compositor answers it: an answer arriving as the window closes
// (often with the very key that closes it) destroys the callback twice, and
// libwayland aborts the program. So, there, closing waits, the user's input
// held back and kept, until no frame of `window` is awaited: the compositor
// answers a visible window's within a frame or so; one Qt has taken as
// unexposed for its slow answer draws a frame more once exposed again. At most
// a second. Does nothing on other window systems or later Qt.
void AwaitLastFrame(QWidget &window);

// `Window` whose hiding first awaits its last frame.
template <class Window> class TClosesAfterItsFrame : public Window {
public:
    using Window::Window;

    void setVisible(bool visible) override {
        if (!visible && this->isVisible())
            AwaitLastFrame(*this);
        Window::setVisible(visible);
    }
};
