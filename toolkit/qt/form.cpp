#include "form.h"

#include "controls.h"

#include <QGuiApplication>
#include <QScreen>

#include <stdexcept>

TForm::TForm(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setColor(color_);
}

void TForm::Close() {
    close();
}

void TForm::setColor(TColor color) {
    color_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(color, QGuiApplication::palette()));
    setPalette(colors);
}

void TForm::BindByName(std::map<std::string, TAnyHandler> handlers) {
    std::map<std::string, bool> used;
    const auto take = [&](QObject *control, const char *event, auto &slot) {
        const QByteArray name = control->property(event).toByteArray();
        if (name.isEmpty())
            return;
        const auto found = handlers.find(name.toStdString());
        using Slot = std::decay_t<decltype(slot)>;
        if (found == handlers.end() || !std::holds_alternative<Slot>(found->second))
            throw std::logic_error("no handler " + name.toStdString() + " for " +
                                   control->objectName().toStdString() + "." + event);
        slot = std::get<Slot>(found->second);
        used[found->first] = true;
    };
    for (TButton *button : findChildren<TButton *>())
        take(button, "OnClick", button->OnClick);
    for (TEdit *edit : findChildren<TEdit *>())
        take(edit, "OnKeyPress", edit->OnKeyPress);
    for (const auto &[name, handler] : handlers)
        if (!used[name])
            throw std::logic_error("handler " + name + " is bound to nothing in the layout");
}

void TForm::showEvent(QShowEvent *event) {
    if (outerSize_.isEmpty()) {
        outerSize_ = size();
        FitToFrame(FrameMargins());
        if (!focusWidget()) {
            // The first control in tab order, as the window opens.
            QWidget *first = nextInFocusChain();
            while (first != this && !(first->focusPolicy() & Qt::TabFocus))
                first = first->nextInFocusChain();
            if (first != this)
                first->setFocus(Qt::TabFocusReason);
        }
    }
    QWidget::showEvent(event);
}

bool TForm::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint: // the first one comes once the window manager has framed it
    case QEvent::WindowActivate:
        RefitWhenFramed();
        break;
    default:
        break;
    }
    return handled;
}

QMargins TForm::FrameMargins() const {
    const QRect outer = frameGeometry(), inner = geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void TForm::RefitWhenFramed() {
    // Until the user resizes the window, a frame that appears or changes is
    // taken out of the client area, so the outer size stays the layout's.
    if (outerSize_.isEmpty() || size() != fittedSize_)
        return;
    const QMargins frame = FrameMargins();
    if (frame != fittedFrame_)
        FitToFrame(frame);
}

void TForm::FitToFrame(const QMargins &frame) {
    fittedFrame_ = frame;
    fittedSize_ = outerSize_.shrunkBy(frame);
    resize(fittedSize_);
    if (position_ != QLatin1String("poScreenCenter"))
        return;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + std::max(0, (area.width() - outerSize_.width()) / 2),
             area.y() + std::max(0, (area.height() - outerSize_.height()) / 2));
    }
}
