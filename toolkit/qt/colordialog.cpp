#include "colordialog.h"

#include "modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QScreen>

TColorDialog::TColorDialog(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_DontShowOnScreen);
    hide();
}

bool TColorDialog::Execute() {
    QColorDialog dialog(ToQColor(Color, palette()), window());
    Place(dialog);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    Color = FromQColor(dialog.selectedColor());
    return true;
}

namespace {

// Where the rule puts a window of outer size `outer` on `screen`.
QPoint PlacedAt(const QScreen &screen, QSize outer) {
    const QRect free = screen.availableGeometry();
    return {free.x() + std::max(0, (free.width() - outer.width()) / 2),
            free.y() + std::max(0, (free.height() - outer.height()) / 3)};
}

// Places the dialog again once the window manager has framed it, when the
// frame turns out other than estimated.
class Replacer : public QObject {
public:
    Replacer(QWidget &dialog, QScreen &screen, QSize estimate)
        : QObject(&dialog), dialog_(dialog), screen_(screen), estimate_(estimate) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate) {
            const QSize outer = dialog_.frameGeometry().size();
            if (outer != dialog_.size() && outer != estimate_)
                dialog_.move(PlacedAt(screen_, outer));
            if (outer != dialog_.size())
                deleteLater();
        }
        return false;
    }

private:
    QWidget &dialog_;
    QScreen &screen_;
    QSize estimate_;
};

} // namespace

void TColorDialog::Place(QColorDialog &dialog) {
    const QWidget *active = QApplication::activeWindow();
    QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.adjustSize();
    // The main window's frame is the best estimate until the dialog has its own.
    QSize outer = dialog.size();
    if (active)
        outer += active->frameGeometry().size() - active->size();
    dialog.move(PlacedAt(*screen, outer));
    new Replacer(dialog, *screen, outer);
}
