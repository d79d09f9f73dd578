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
        fittedSize_ = size();
        FitToFrame();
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

void TForm::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    FitToFrame();
}

void TForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FitToFrame();
}

void TForm::FitToFrame() {
    if (outerSize_.isEmpty() || size() != fittedSize_)
        return; // not shown yet, or the user has resized it
    const QRect outer = frameGeometry(), inner = geometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame == fittedFrame_ && isVisible())
        return;
    fittedFrame_ = frame;
    fittedSize_ = outerSize_.shrunkBy(frame);
    resize(fittedSize_);
    if (position_ == QLatin1String("poScreenCenter")) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + std::max(0, (area.width() - outerSize_.width()) / 2),
                 area.y() + std::max(0, (area.height() - outerSize_.height()) / 2));
        }
    }
}
