#include "builder.h"

#include "colordialog.h"
#include "controls.h"

#include <QRect>

QString LayoutText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QFont ToQFont(const TLayoutFont &font) {
    QFont qfont;
    if (!font.family.empty())
        qfont.setFamilies({LayoutText(font.family)});
    if (font.pointSize > 0)
        qfont.setPointSize(font.pointSize);
    if (font.bold)
        qfont.setBold(true);
    return qfont;
}

QWidget *CreateControl(const TLayoutControl &control, QWidget *parent) {
    QWidget *widget = nullptr;
    switch (control.kind) {
    case TControlClass::Button: {
        auto *button = new TButton(parent);
        button->setText(LayoutText(control.text));
        widget = button;
        break;
    }
    case TControlClass::Edit: {
        auto *edit = new TEdit(parent);
        edit->setText(LayoutText(control.text));
        widget = edit;
        break;
    }
    case TControlClass::Label: {
        auto *label = new TLabel(parent);
        label->setText(LayoutText(control.text));
        if (control.fontColor)
            label->SetFontColor(*control.fontColor);
        if (control.autoSize)
            label->SetAutoSize(*control.autoSize);
        widget = label;
        break;
    }
    case TControlClass::Shape: {
        auto *shape = new TShape(parent);
        if (control.color)
            shape->SetColor(*control.color);
        widget = shape;
        break;
    }
    case TControlClass::ColorDialog:
        widget = new TColorDialog(parent);
        break;
    }
    widget->setObjectName(LayoutText(control.name));
    if (const auto &at = control.geometry)
        widget->setGeometry(QRect(at->x, at->y, at->width, at->height));
    if (control.font)
        widget->setFont(ToQFont(*control.font));
    if (!control.accessibleName.empty())
        widget->setAccessibleName(LayoutText(control.accessibleName));
    if (!control.accessibleDescription.empty())
        widget->setAccessibleDescription(LayoutText(control.accessibleDescription));
    return widget;
}
