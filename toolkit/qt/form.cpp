#include "form.h"

#include "builder.h"
#include "colordialog.h"
#include "controls.h"
#include "frame.h"
#include "lastframe.h"
#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <stdexcept>

TForm::TForm(const TLayout &layout, QWidget *parent) : QWidget(parent), layout_(layout) {
    CheckTabOrder(layout);
    setAutoFillBackground(true);
    setObjectName(LayoutText(layout.name));
    // The window is placed by its position rule, not by where it was drawn.
    if (layout.geometry)
        resize(layout.geometry->width, layout.geometry->height);
    setWindowTitle(LayoutText(layout.windowTitle));
    if (layout.font)
        setFont(ToQFont(*layout.font));
    SetColor(layout.color.value_or(color_));
    SetPosition(LayoutText(layout.position));
    for (const TLayoutControl &control : layout.controls)
        controls_.push_back(CreateControl(control, this));
    QWidget *previous = nullptr;
    for (std::string_view name : layout.tabOrder) {
        QWidget *next = findChild<QWidget *>(LayoutText(name));
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    }
    // The first tab stop has the focus as the window opens, wherever the
    // layout created it.
    if (!layout.tabOrder.empty())
        findChild<QWidget *>(LayoutText(layout.tabOrder.front()))->setFocus();
}

void TForm::BindControls(const std::vector<TControlField> &fields) {
    BindFields(fields, controls_,
               [](const QWidget &control) { return control.objectName().toStdString(); });
}

void TForm::Close() {
    close();
}

void TForm::SetColor(TColor color) {
    color_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ToQColor(color, QGuiApplication::palette()));
    setPalette(colors);
}

template <class Control> Control *TForm::Find(std::string_view name) const {
    return findChild<Control *>(LayoutText(name), Qt::FindDirectChildrenOnly);
}

void TForm::BindByName(const std::map<std::string, TAnyHandler> &handlers) {
    BindLayoutEvents(
        layout_, handlers,
        {[this](std::string_view name) { return SlotOf(Find<TButton>(name), &TButton::OnClick); },
         [this](std::string_view name) { return SlotOf(Find<TEdit>(name), &TEdit::OnKeyPress); }});
}

void TForm::setVisible(bool visible) {
    if (visible && outerSize_.isEmpty() && !testAttribute(Qt::WA_WState_Created))
        Place(QMargins()); // the frame is not known yet
    if (!visible && isVisible())
        AwaitLastFrame(*this);
    QWidget::setVisible(visible);
}

void TForm::showEvent(QShowEvent *event) {
    if (outerSize_.isEmpty()) {
        outerSize_ = size();
        // Where the window manager says when the frame is known or changes,
        // that notice alone refits; elsewhere the window's own events do.
        const auto *watch = new TFrameWatch(*this, [this] { RefitWhenFramed(); });
        refitOnEvents_ = !watch->Active();
        RequestFrame(*this);
        if (QWindow *window = windowHandle())
            window->installEventFilter(this);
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

bool TForm::event(QEvent *event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Paint:
    case QEvent::WindowActivate:
        if (refitOnEvents_)
            RefitWhenFramed();
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        // A system color is looked up again in the theme's new palette; set
        // again unchanged, the palette sends no further notice.
        SetColor(color_);
        break;
    default:
        break;
    }
    return handled;
}

bool TForm::eventFilter(QObject *object, QEvent *event) {
    // A frame Qt draws itself (Wayland) is there before the first expose: fitted
    // then, the first picture already has the final size.
    if (object == windowHandle() && event->type() == QEvent::Expose && refitOnEvents_)
        RefitWhenFramed();
    return QWidget::eventFilter(object, event);
}

void TForm::RefitWhenFramed() {
    // Until the user resizes the window, a frame that appears or changes is
    // taken out of the client area, so the outer size stays the layout's.
    if (outerSize_.isEmpty() || size() != fittedSize_)
        return;
    if (KnownFrame(*this) != fittedFrame_)
        FitToFrame();
}

void TForm::FitToFrame() {
    fittedFrame_ = KnownFrame(*this);
    // An unknown frame is not guessed at, and one that would leave the controls
    // less room than they take is not believed: the client keeps the layout's size.
    QMargins frame = fittedFrame_.value_or(QMargins());
    if (!FrameFits(frame))
        frame = {};
    const QSize client = outerSize_.shrunkBy(frame);
    fittedSize_ = client;
    resize(client);
    Place(frame);
}

void TForm::Place(const QMargins &frame) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (position_ != QLatin1String("poScreenCenter") || !screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(frame);
    const TPlacement corner = PlaceCentred(area.x(), area.y(), area.width(), area.height(),
                                           outer.width(), outer.height());
    setGeometry(QRect(QPoint(corner.x + frame.left(), corner.y + frame.top()), size()));
}

bool TForm::FrameFits(const QMargins &frame) const {
    const QRect controls = childrenRect();
    return ::FrameFits({frame.left(), frame.top(), frame.right(), frame.bottom()},
                       outerSize_.width(), outerSize_.height(), controls.x() + controls.width(),
                       controls.y() + controls.height());
}
