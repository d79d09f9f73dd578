// The standard color dialog as a component of its form: it keeps the color
// last confirmed in it from one run to the next.
#pragma once

#include "colors.h"
#include "keptdialog.h"

#include <QWidget>

#include <QColorDialog>

// A component, never shown itself; each run makes a dialog of its own.
class TColorDialog : public QWidget {
    Q_OBJECT
public:
    explicit TColorDialog(QWidget *parent = nullptr);

    // Runs the dialog modally, starting at Color. True when the user confirmed,
    // and then Color is the chosen plain color.
    bool Execute();

    TColor Color = clBlack;

private:
    // Centred across the active window's screen, a third of the free height above.
    static void Place(QColorDialog &dialog);

    TKeptDialog<QColorDialog> last_;
};
