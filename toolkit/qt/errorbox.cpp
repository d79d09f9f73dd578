#include "errorbox.h"

#include "application.h"
#include "events.h"
#include "message.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace {

// The box's title bar, icon, margins and button: the text's room is this much
// narrower and lower than the box.
constexpr int kBoxWidth = 100, kBoxHeight = 200;

// What a box can show on `screen` in `font`. QMessageBox wraps a text at half
// the screen's width, 500 pixels at most, and one still wider than its hard
// limit anywhere, so no run stays on one line: only the lines must fit.
TMessageLimits ScreenLimits(const QScreen *screen, const QFont &font) {
    if (!screen)
        return {SIZE_MAX, SIZE_MAX};
    const QRect area = screen->availableGeometry();
    const int wrapWidth = std::min(area.width() / 2, 500) - kBoxWidth;
    const QFontMetrics metrics(font);
    TMessageLimits limits =
        BoxLimits(wrapWidth, wrapWidth, area.height() - kBoxHeight, metrics.horizontalAdvance(u'W'),
                  metrics.horizontalAdvance(QChar(0xFF37)), metrics.lineSpacing());
    limits.run = limits.total;
    return limits;
}

} // namespace

TErrorBox::TErrorBox(const QString &title, const QString &message, QWidget *parent)
    : QMessageBox(parent),
      message_(QString::fromStdString(ErrorBoxMessage(message.toStdString()))) {
    setWindowTitle(title);
    setIcon(QMessageBox::Critical);
    setTextFormat(Qt::PlainText);
    // Read, not selected, as a system message box is; Ctrl+C copies it whole.
    // A selectable label keeps its text in a document that tells screen
    // readers of every change through a text interface the label lacks
    // before Qt 6.9, so Qt drops each with a warning.
    setTextInteractionFlags(Qt::NoTextInteraction);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    setText(
        QString::fromStdString(ErrorBoxText(message.toStdString(), ScreenLimits(screen, font()))));
    // Said outright: Qt 6.11 names a message box by its text, so that a screen
    // reader would read the message twice and never the caption.
    setAccessibleName(title);
    setAccessibleDescription(text());
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
}

void TErrorBox::showEvent(QShowEvent *event) {
    // Qt sizes a message box as it is shown, but its buttons are polished only
    // later and the box is sized again from the event loop, after it is mapped;
    // a window manager still placing it then can leave it at the screen's
    // corner. So the second sizing is done now, and the box centred again.
    QMessageBox::showEvent(event);
    if (event->spontaneous() || testAttribute(Qt::WA_Moved))
        return;
    QEvent settle(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &settle);
    adjustPosition(parentWidget());
    setAttribute(Qt::WA_Moved, false); // placed, not moved by the user
}

void TErrorBox::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        // The layout native message boxes copy, with the whole message.
        const QString rule = QStringLiteral("---------------------------\n");
        QGuiApplication::clipboard()->setText(
            rule + windowTitle() + QLatin1Char('\n') + rule + message_ + QLatin1Char('\n') + rule +
            button(QMessageBox::Ok)->text().remove(u'&') + QLatin1Char('\n') + rule);
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void ShowHandlerFailure(const std::string &message) {
    Application->HandleException(message);
}
