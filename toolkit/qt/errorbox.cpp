#include "errorbox.h"

#include "frame.h"
#include "message.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The widest of `characters` in `metrics`.
int Widest(const QFontMetrics &metrics, QStringView characters) {
    int widest = 0;
    for (const QChar character : characters)
        widest = std::max(widest, metrics.horizontalAdvance(character));
    return widest;
}

// What the box takes around its label: its margins, icon and button row,
// measured on its own layout around one line wider than the button row.
QSize Surround(QMessageBox &box, const QLabel &label) {
    box.setText(QString(40, u'W'));
    return box.layout()->totalMinimumSize() - label.minimumSizeHint();
}

// The room for the label's text: its widest line, where it wraps, its height.
struct TTextRoom {
    int widest, wrapped, height;
};

// The room in a box on the screen of `owner`. Qt makes a message box half the
// screen's width wide, 500 pixels at most, and wraps its text there; a word
// wider than that widens it up to the width less 480 pixels, 1000 at most, or
// the whole width of a screen up to 1024 pixels, and past that runs off its
// edge. The height is the screen's free height less the box's own and its
// owner's frame, as the box's will be.
std::optional<TTextRoom> TextRoom(QMessageBox &box, const QLabel &label, const QWidget *owner) {
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect area = screen->availableGeometry();
    const int widest = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    const int wrapped = std::min(area.width() / 2, 500);
    const QSize surround = Surround(box, label);
    const QMargins frame = owner ? KnownFrame(*owner->window()).value_or(QMargins()) : QMargins();
    return TTextRoom{widest - surround.width(), wrapped - surround.width(),
                     area.height() - surround.height() - frame.top() - frame.bottom()};
}

// `message` as the label shows it in `room`: cut where the widest characters
// would not fit, and then as long as the label, laid out as it draws it, keeps
// every word within its widest and all lines within its height.
QString TextFor(const std::string &message, const QLabel &label, const TTextRoom &room) {
    const QFontMetrics metrics = label.fontMetrics();
    const TMessageLimits estimate =
        BoxLimits(room.widest, room.wrapped, room.height, Widest(metrics, kWidestNarrow),
                  Widest(metrics, kWidestWide), metrics.lineSpacing());
    const auto laidOut = [&](const QString &text, int width) {
        return metrics.boundingRect(QRect(0, 0, width, INT_MAX / 2),
                                    Qt::TextWordWrap | label.alignment(), text);
    };
    const auto fits = [&](std::string_view utf8) {
        const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
        // A word wider than the wrapping widens the box to it.
        QRect drawn = laidOut(text, room.wrapped);
        if (drawn.width() > room.wrapped)
            drawn = laidOut(text, drawn.width());
        return drawn.width() <= room.widest && drawn.height() <= room.height;
    };
    return QString::fromStdString(FittedErrorBoxText(message, estimate, fits));
}

} // namespace

TErrorBox::TErrorBox(const QString &title, const std::string &message, QWidget *parent)
    : QMessageBox(parent), message_(QString::fromStdString(ErrorBoxMessage(message))) {
    setWindowTitle(title);
    setIcon(QMessageBox::Critical);
    setTextFormat(Qt::PlainText);
    // Read, not selected, as a system message box is; Ctrl+C copies it whole.
    // A selectable label keeps its text in a document that tells screen
    // readers of every change through a text interface the label lacks
    // before Qt 6.9, so Qt drops each with a warning. Such a label does not
    // wrap a word wider than the box either: the cut keeps every word narrower.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
    const auto *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const std::optional<TTextRoom> room =
        label ? TextRoom(*this, *label, parent) : std::optional<TTextRoom>();
    setText(room ? TextFor(message, *label, *room) : message_);
    // Said outright: Qt 6.11 names a message box by its text, so that a screen
    // reader would read the message twice and never the caption.
    setAccessibleName(title);
    setAccessibleDescription(text());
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
