// Qt widgets made from a layout's plain data.
#pragma once

#include "layout.h"

#include <QFont>
#include <QString>

#include <string_view>

class QWidget;

// A text of the layout, which is UTF-8.
QString LayoutText(std::string_view utf8);

// The layout's font; what it does not give is inherited from the parent.
QFont ToQFont(const TLayoutFont &font);

// A new control of the layout's class under `parent`, with the layout's values.
QWidget *CreateControl(const TLayoutControl &control, QWidget *parent);
