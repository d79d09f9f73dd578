// Qt widgets made from a layout's plain data.
#pragma once

#include "layout.h"

class QWidget;

// A new control of the layout's class under `parent`, its properties applied.
// Throws ELayoutError for a class or property this toolkit does not have.
QWidget *CreateControl(const TLayoutControl &control, QWidget *parent);

// Applies every property of `control` to `widget`, which is the window itself
// when `isWindow`: there the geometry gives only the size.
void ApplyProperties(QWidget &widget, const TLayoutControl &control, bool isWindow);
