// The last dialog of a kind, kept until the next one is made.
#pragma once

#include "lastframe.h"

#include <QPointer>

#include <utility>

// Holds the last `Dialog` run, closed for good yet still answering a screen
// reader that asks about the window it has just left (Orca 48 asks for a second
// or two, and Qt warns of each question about a destroyed dialog): once closed
// it gives up its window, and so its place among the program's windows, and
// keeps its controls until the next one is made or the holder goes.
template <class Dialog> class TKeptDialog {
public:
    TKeptDialog() = default;
    TKeptDialog(const TKeptDialog &) = delete;
    TKeptDialog &operator=(const TKeptDialog &) = delete;
    ~TKeptDialog() { delete last_; } // where no window took it along

    // A new dialog made from `arguments`, in place of the one kept.
    template <class... Arguments> Dialog &Next(Arguments &&...arguments) {
        delete last_;
        auto *dialog = new Windowless(std::forward<Arguments>(arguments)...);
        last_ = dialog;
        return *dialog;
    }

    // The dialog made last has closed: it gives up its window.
    void Closed() {
        if (last_)
            static_cast<Windowless *>(last_.data())->GiveUpWindow();
    }

private:
    class Windowless : public TClosesAfterItsFrame<Dialog> {
    public:
        using TClosesAfterItsFrame<Dialog>::TClosesAfterItsFrame;
        void GiveUpWindow() { this->destroy(); }
    };

    QPointer<Dialog> last_;
};
