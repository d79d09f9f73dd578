#include "colordialog.h"

#include "form.h"
#include "frame.h"
#include "modal.h"
#include "placement.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>

TColorDialog::TColorDialog(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

namespace {

// Orca takes whatever holds the focus in a window it is told is now active as
// where the listener already is, and says nothing of it: when the activation
// reached it before the dialog's own focus event, the first control went
// unsaid. So the dialog holds the focus itself until it is active, and its
// first control takes it a turn of the loop later, a move Orca follows.
class FirstFocusOnceActive : public QObject {
public:
    explicit FirstFocusOnceActive(QWidget &dialog) : QObject(&dialog), dialog_(dialog) {
        dialog.setFocus();
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::WindowActivate) {
            dialog_.removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { FocusFirst(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The first control Tab reaches, unless the user has moved the focus meanwhile.
    void FocusFirst() {
        if (QApplication::focusWidget() != &dialog_)
            return;
        for (QWidget *w = dialog_.nextInFocusChain(); w != &dialog_; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }

    QWidget &dialog_;
};

} // namespace

bool TColorDialog::Execute() {
    QColorDialog &dialog = last_.Next(ToQColor(Color, palette()), window());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    Place(dialog);
    new FirstFocusOnceActive(dialog);
    const bool confirmed = RunModal(dialog) == QDialog::Accepted;
    if (confirmed)
        Color = FromQColor(dialog.selectedColor());
    last_.Closed();
    return confirmed;
}

namespace {

// Where the rule puts a window of outer size `outer` on `screen`.
QPoint PlacedAt(const QScreen &screen, QSize outer) {
    const QRect free = screen.availableGeometry();
    const TPlacement at =
        PlaceDialog(free.x(), free.y(), free.width(), free.height(), outer.width(), outer.height());
    return {at.x, at.y};
}

// The frame of `window`, a window of the program `owner` belongs to, as the
// main window takes frames: one it would not take is not taken here either.
std::optional<QMargins> FrameOf(const QWidget &window, const QWidget *owner) {
    const std::optional<QMargins> frame = KnownFrame(window);
    const auto *form = qobject_cast<const TForm *>(owner);
    if (frame && form && !form->FrameFits(*frame))
        return QMargins();
    return frame;
}

// The dialog's outer size with `frame` around it, or the client's when the
// frame is unknown.
QSize Outer(const QWidget &window, const std::optional<QMargins> &frame) {
    return window.size().grownBy(frame.value_or(QMargins()));
}

// Places the dialog again once the window system has framed it, when the
// frame turns out other than estimated.
class PlaceOnceFramed : public QObject {
public:
    PlaceOnceFramed(QWidget &dialog, QScreen &screen, const QWidget *owner, QSize estimate)
        : QObject(&dialog), dialog_(dialog), screen_(screen), owner_(owner), estimate_(estimate) {
        watched_ = (new TFrameWatch(dialog, [this] { PlaceByItsFrame(false); }))->Active();
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Paint:
            if (!watched_)
                PlaceByItsFrame(false);
            break;
        case QEvent::WindowActivate:
            if (!watched_)
                PlaceByItsFrame(false);
            met_ = true;
            break;
        case QEvent::Move:
            // Moved by the window manager before the user has met it: mutter
            // moves a modal dialog it does not focus at once out of the
            // focused window's way.
            if (event->spontaneous() && !met_)
                PlaceByItsFrame(true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void PlaceByItsFrame(bool moved) {
        // A dialog that has given up its window is not given one again by
        // a late notice: asking for its frame would make it anew.
        if (!dialog_.testAttribute(Qt::WA_WState_Created))
            return;
        const std::optional<QMargins> frame = FrameOf(dialog_, owner_);
        const QSize outer = Outer(dialog_, frame);
        if (outer == estimate_ && !moved)
            return;
        estimate_ = outer;
        const QMargins known = frame.value_or(QMargins());
        const QPoint at = PlacedAt(screen_, outer) + QPoint(known.left(), known.top());
        if (dialog_.geometry().topLeft() != at)
            dialog_.setGeometry(QRect(at, dialog_.size()));
    }

    QWidget &dialog_;
    QScreen &screen_;
    QPointer<const QWidget> owner_;
    QSize estimate_;
    bool watched_ = false; // the frame's changes come as notices
    bool met_ = false;     // the dialog has been active, so moves are the user's
};

} // namespace

void TColorDialog::Place(QColorDialog &dialog) {
    // The window it opens from, even when the window system has activated none.
    const QWidget *owner = QApplication::activeWindow();
    if (!owner && dialog.parentWidget())
        owner = dialog.parentWidget()->window();
    QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.adjustSize();
    // The main window's frame is the best estimate until the dialog has its own.
    const std::optional<QMargins> frame = owner ? FrameOf(*owner, owner) : std::nullopt;
    const QSize outer = Outer(dialog, frame);
    const QMargins known = frame.value_or(QMargins());
    dialog.setGeometry(
        QRect(PlacedAt(*screen, outer) + QPoint(known.left(), known.top()), dialog.size()));
    // Made where it belongs, and mapped as a dialog of the program rather than
    // of its main window: a window manager that takes only the place a window
    // is made at, and none for a window transient for another (weston's), then
    // still places it by the rule.
    MapUntied(dialog);
    new PlaceOnceFramed(dialog, *screen, owner, outer);
}
