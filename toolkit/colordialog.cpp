#include "colordialog.h"

#include "modal.h"

#include <QApplication>
#include <QColorDialog>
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

void TColorDialog::Place(QColorDialog &dialog) {
    const QWidget *active = QApplication::activeWindow();
    QScreen *screen = active ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.adjustSize();
    // The frame is known only once the dialog is mapped; the main window's is
    // the best estimate of it.
    QSize outer = dialog.size();
    if (active)
        outer += active->frameGeometry().size() - active->size();
    const QRect free = screen->availableGeometry();
    dialog.move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
                free.y() + std::max(0, (free.height() - outer.height()) / 3));
}
