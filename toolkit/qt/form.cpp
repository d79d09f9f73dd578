#include "form.h"

#include "builder.h"
#include "colordialog.h"
#include "controls.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

TForm::TForm(std::string_view layoutText, QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setColor(color_);
    const TLayout layout = ReadLayout(layoutText);
    if (layout.form.className != "TForm")
        throw ELayoutError("the layout's window is a " + layout.form.className + ", not a TForm");
    ApplyProperties(*this, layout.form, true);
    for (const TLayoutControl &control : layout.form.children)
        controls_.push_back(CreateControl(control, this));
    QWidget *previous = nullptr;
    for (const std::string &name : layout.tabOrder) {
        QWidget *next = findChild<QWidget *>(QString::fromStdString(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // The first tab stop has the focus as the window opens, wherever the
    // layout created it.
    if (!layout.tabOrder.empty())
        findChild<QWidget *>(QString::fromStdString(layout.tabOrder.front()))->setFocus();
}

void TForm::BindControls(std::initializer_list<TControlField> fields) {
    std::vector<QWidget *> unbound = controls_;
    for (const TControlField &field : fields) {
        const auto found = std::find_if(unbound.begin(), unbound.end(), [&](QWidget *control) {
            return control->objectName() == QLatin1String(field.name);
        });
        if (found == unbound.end())
            throw std::logic_error(std::string("no control ") + field.name +
                                   " in the layout, or bound twice");
        std::visit(
            [&](auto target) {
                using Control = std::remove_pointer_t<std::remove_pointer_t<decltype(target)>>;
                Control *control = qobject_cast<Control *>(*found);
                if (!control)
                    throw std::logic_error(std::string("control ") + field.name + " is a " +
                                           (*found)->metaObject()->className());
                *target = control;
            },
            field.field);
        unbound.erase(found);
    }
    if (!unbound.empty())
        throw std::logic_error("control " + unbound.front()->objectName().toStdString() +
                               " of the layout is bound to no field");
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
