#include "accessibility.h"

#include "controls.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>

namespace {

// The code "↓" would give, so a listener hears the color as it is used.
QString Code(TColor color) {
    return QString::fromStdString(ColorToCode(color));
}

// A reviewing screen reader reads a picture's text where it has one, and only
// its name where it has none: the text is both.
QString Shown(const QString &name, TColor color) {
    return name + u' ' + Code(color);
}

class ShapeAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ShapeAccessible(TShape *shape) : QAccessibleWidget(shape, QAccessible::Graphic) {}

    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return Code(Color());
        return QAccessibleWidget::text(t);
    }

    // Read-only text with no caret or selection; it is not drawn, so each of
    // its characters covers the whole swatch.
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return int(Text().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString Text() const { return Shown(QAccessibleWidget::text(QAccessible::Name), Color()); }

private:
    TColor Color() const { return static_cast<const TShape *>(widget())->color(); }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The undrawn notice a window shows to say something without moving the focus.
const QLatin1String NoticeName("tavrello-notice");
#endif

QAccessibleInterface *Factory(const QString &className, QObject *object) {
    if (!object || !object->isWidgetType())
        return nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (className == QLatin1String("QWidget") && object->objectName() == NoticeName)
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
#endif
    if (className == QLatin1String("TShape"))
        return new ShapeAccessible(static_cast<TShape *>(object));
    // A form is a window to the screen reader, as a dialog is.
    if (className == QLatin1String("TForm"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 nothing can be said without moving the focus, but a screen
// reader reads out a new description of the control it is on. That control
// holds the message until the focus leaves it, then has its own again: given
// back after the focus has moved, it is news of a control the reader has left.
class FocusMessage : public QObject {
public:
    void Say(QWidget *control, const QString &message) {
        if (control != speaker_) {
            GiveBack();
            speaker_ = control;
            own_ = control->accessibleDescription();
            control->installEventFilter(this);
        }
        control->setAccessibleDescription(message); // sends the change
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (object == speaker_ && event->type() == QEvent::FocusOut)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (speaker_ && !speaker_->hasFocus())
                        GiveBack();
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    void GiveBack() {
        if (QWidget *control = speaker_.data()) {
            control->removeEventFilter(this);
            control->setAccessibleDescription(own_);
        }
        speaker_ = nullptr;
    }

    QPointer<QWidget> speaker_;
    QString own_;
};

// Orca 43 speaks a notification as it appears, wherever the focus is: the
// one thing it presents of its own accord that Qt before 6.8 sends rightly
// (its name and description changes carry the object, not the text). The
// notice is undrawn, takes no focus, and is hidden again a turn of the loop
// later, so that a review of the window never meets it.
void Notify(QWidget *window, const QString &message) {
    auto *notice = window->findChild<QWidget *>(NoticeName, Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QWidget(window);
        notice->setObjectName(NoticeName);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->resize(0, 0);
    }
    notice->hide();
    notice->setAccessibleName(message);
    notice->show();
    QMetaObject::invokeMethod(notice, &QWidget::hide, Qt::QueuedConnection);
}

void SayFromFocus(QWidget *source, const QString &message) {
    QWidget *control = source->window()->focusWidget();
    if (!control || control == source)
        return;
    Notify(source->window(), message);
    static QPointer<FocusMessage> messages;
    if (!messages) {
        messages = new FocusMessage;
        messages->setParent(qApp);
    }
    messages->Say(control, message);
}
#endif

} // namespace

void InstallAccessibility() {
    QAccessible::installFactory(Factory);
}

void TellColorChanged(TShape *swatch, TColor before) {
    if (!QAccessible::isActive())
        return;
    auto *accessible =
        dynamic_cast<ShapeAccessible *>(QAccessible::queryAccessibleInterface(swatch));
    if (!accessible)
        return;
    const QString name = accessible->text(QAccessible::Name);
    QAccessibleTextUpdateEvent text(swatch, 0, Shown(name, before), accessible->Text());
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent description(swatch, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(swatch, accessible->Text());
    QAccessible::updateAccessibility(&announcement);
#else
    SayFromFocus(swatch, accessible->Text());
#endif
}
