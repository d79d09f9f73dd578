#include "builder.h"

#include "colordialog.h"
#include "controls.h"

#include <QFont>
#include <QMetaProperty>
#include <QRect>
#include <QVariant>

#include <limits>

namespace {

[[noreturn]] void Fail(const TLayoutControl &control, const std::string &what) {
    throw ELayoutError(control.className + " " + control.name + ": " + what);
}

QVariant ToVariant(const TLayoutControl &control, const TLayoutProperty &property) {
    return std::visit(
        [&](const auto &value) -> QVariant {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                if (value < std::numeric_limits<int>::min() ||
                    value > std::numeric_limits<int>::max())
                    Fail(control, "property " + property.name + " is out of range");
                return static_cast<int>(value);
            } else if constexpr (std::is_same_v<T, bool>) {
                return value;
            } else if constexpr (std::is_same_v<T, TLayoutRect>) {
                return QRect(value.x, value.y, value.width, value.height);
            } else {
                QFont font;
                font.setFamilies({QString::fromStdString(value.family)});
                if (value.pointSize > 0)
                    font.setPointSize(value.pointSize);
                if (value.bold)
                    font.setBold(true);
                return font;
            }
        },
        property.value);
}

// The handler names a control's events are bound by; only the controls that
// have the event may name one.
bool IsEventOf(const QWidget &widget, const std::string &name) {
    if (name == "OnClick")
        return qobject_cast<const TButton *>(&widget) != nullptr;
    if (name == "OnKeyPress")
        return qobject_cast<const TEdit *>(&widget) != nullptr;
    return false;
}

} // namespace

QWidget *CreateControl(const TLayoutControl &control, QWidget *parent) {
    QWidget *widget = nullptr;
    if (control.className == "TButton")
        widget = new TButton(parent);
    else if (control.className == "TEdit")
        widget = new TEdit(parent);
    else if (control.className == "TLabel")
        widget = new TLabel(parent);
    else if (control.className == "TShape")
        widget = new TShape(parent);
    else if (control.className == "TColorDialog")
        widget = new TColorDialog(parent);
    else
        Fail(control, "no such control class");
    if (!control.children.empty())
        Fail(control, "a control cannot hold controls");
    ApplyProperties(*widget, control, false);
    return widget;
}

void ApplyProperties(QWidget &widget, const TLayoutControl &control, bool isWindow) {
    widget.setObjectName(QString::fromStdString(control.name));
    for (const TLayoutProperty &property : control.properties) {
        const QVariant value = ToVariant(control, property);
        if (IsEventOf(widget, property.name)) {
            if (value.typeId() != QMetaType::QString)
                Fail(control, property.name + " must name a handler");
            widget.setProperty(property.name.c_str(), value.toString().toUtf8());
            continue;
        }
        if (isWindow && property.name == "geometry") {
            // The window is placed by its position rule, not by where it was drawn.
            widget.resize(value.toRect().size());
            continue;
        }
        const QMetaObject *meta = widget.metaObject();
        const int index = meta->indexOfProperty(property.name.c_str());
        if (index < 0)
            Fail(control, "no property " + property.name);
        QMetaProperty target = meta->property(index);
        // Exact types only: Qt would quietly turn a mistyped text into a number.
        if (!target.isWritable() || value.metaType() != target.metaType() ||
            !target.write(&widget, value))
            Fail(control, "property " + property.name + " cannot take this value");
    }
}
