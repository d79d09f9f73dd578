#include "accessibility.h"

#include "controls.h"

#include <QAccessibleWidget>

namespace {

class ShapeAccessible : public QAccessibleWidget {
public:
    explicit ShapeAccessible(TShape *shape) : QAccessibleWidget(shape, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        // The code "↓" would give, so a listener hears the color as it is used.
        if (t == QAccessible::Value || t == QAccessible::Description)
            return QString::fromStdString(
                ColorToCode(static_cast<const TShape *>(widget())->color()));
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *Factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TShape"))
        return new ShapeAccessible(static_cast<TShape *>(object));
    // A form is a window to the screen reader, as a dialog is.
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}
