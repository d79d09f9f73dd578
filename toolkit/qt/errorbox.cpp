#include "errorbox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextBoundaryFinder>

namespace {

constexpr qsizetype kLineLength = 64;   // characters a line before a forced break
constexpr qsizetype kShownLength = 640; // characters shown of a longer message

// Grapheme boundaries, so that a cut never splits a combining sequence or a pair.
QList<qsizetype> Graphemes(const QString &text) {
    QList<qsizetype> bounds;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        bounds.append(at);
    bounds.append(text.size());
    return bounds;
}

// A message has no break opportunities when it is one long entry, so the box
// would grow wider than the screen; break it into lines and keep its two ends.
QString ShownText(const QString &message) {
    const QList<qsizetype> bounds = Graphemes(message);
    const qsizetype count = bounds.size() - 1;
    const auto slice = [&](qsizetype from, qsizetype to) {
        QString lines;
        for (qsizetype i = from; i < to; i += kLineLength) {
            if (!lines.isEmpty())
                lines += QLatin1Char('\n');
            const qsizetype end = std::min(i + kLineLength, to);
            lines += message.mid(bounds[i], bounds[end] - bounds[i]);
        }
        return lines;
    };
    if (count <= kLineLength)
        return message;
    if (count <= kShownLength)
        return slice(0, count);
    const qsizetype head = kShownLength / 2, tail = kShownLength / 4;
    return slice(0, head) + QStringLiteral("\n…\n") + slice(count - tail, count);
}

} // namespace

TErrorBox::TErrorBox(const QString &title, const QString &message, QWidget *parent)
    : QMessageBox(parent), message_(message) {
    setWindowTitle(title);
    setIcon(QMessageBox::Critical);
    setTextFormat(Qt::PlainText);
    setText(ShownText(message));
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
