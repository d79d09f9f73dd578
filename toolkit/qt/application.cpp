#include "application.h"

#include "accessibility.h"
#include "environment.h"
#include "errorbox.h"
#include "events.h"
#include "form.h"
#include "modal.h"
#include "platform.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

TApplication *Application = nullptr;

namespace {

// Qt's messages while it connects to the display: kept back, so that a missing
// display ends in one clear message instead of a stack of warnings and a core dump.
QStringList startupMessages;
TWindowSystem windowSystem;

const char *OrUnset(const QByteArray &value) {
    return value.isEmpty() ? "未設定" : value.constData();
}

// What was tried, as the user would name it.
QByteArray Tried() {
    switch (windowSystem.kind) {
    case TWindowSystem::X11:
        return "X11 DISPLAY=" + QByteArray(OrUnset(windowSystem.name));
    case TWindowSystem::Wayland:
        return "Wayland WAYLAND_DISPLAY=" + windowSystem.name;
    case TWindowSystem::Other:
        return "プラットフォーム " + windowSystem.name;
    case TWindowSystem::None:
        break;
    }
    return "DISPLAY=" + QByteArray(OrUnset(qgetenv("DISPLAY"))) +
           ", WAYLAND_DISPLAY=" + OrUnset(qgetenv("WAYLAND_DISPLAY"));
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtFatalMsg) {
        startupMessages.append(message);
        return;
    }
    // Qt's first complaint is the cause; its fatal message only says that no
    // plugin could be started.
    const QString reason =
        startupMessages.isEmpty() ? message.section(u'\n', 0, 0) : startupMessages.front();
    std::fprintf(stderr,
                 "tavrello: 画面に接続できません (%s)。デスクトップで起動してください。\n"
                 "tavrello: Qt: %s\n",
                 Tried().constData(), qPrintable(reason.simplified()));
    std::_Exit(1);
}

// Xlib writes a window's older title property in the locale's character set,
// and Qt hands it UTF-8 whatever that is: in C or POSIX the titles reached
// other programs garbled. Such a locale gives way to C.UTF-8; every text here
// is the same in any locale.
void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setenv("LC_ALL", "C.UTF-8", 1);
}

} // namespace

bool TApplication::FaceSubstitution::eventFilter(QObject *object, QEvent *event) {
    // The layout asks for the Windows Japanese UI face, which is not here; IPA P
    // Gothic has its metrics. Swapped as the font is set, before Qt looks the
    // missing face up, which costs more than the whole first paint.
    if (event->type() == QEvent::FontChange && object->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(object);
        const QString family = widget->font().family();
        if (family == QString::fromUtf8("ＭＳ Ｐゴシック") ||
            family == QLatin1String("MS PGothic")) {
            QFont font = widget->font();
            font.setFamily(QStringLiteral("IPAPGothic"));
            widget->setFont(font);
        }
    }
    return false;
}

int &TApplication::BeforeQt(int &argc, char **argv) {
    KeepEnvironmentClean();
    KeepGtkAccessibilityOut();
    qInstallMessageHandler(StartupMessageHandler);
    UseUtf8Locale();
    windowSystem = ChooseWindowSystem(argc, argv);
    // Qt's color dialog keeps its custom colors in the user's settings and reads
    // other programs' there; this program keeps nothing between runs, so Qt's
    // settings point where no file can ever be made.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope,
                               QStringLiteral("/dev/null/tavrello-keeps-no-settings"));
    // A platform theme may offer dialogs of its own (GTK's color chooser, which
    // keeps its colors in the user's dconf settings and places itself): the
    // program's dialogs are Qt's, on every desktop. Set before any dialog is
    // made, since Qt makes the theme's as it makes its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return argc;
}

TApplication::TApplication(int &argc, char **argv) : qt_(BeforeQt(argc, argv), argv) {
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(startupMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    startupMessages.clear();

    Application = this;
    QCoreApplication::setApplicationName(QStringLiteral("tavrello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRELLO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrello"));
    InstallAccessibility();

    qt_.installEventFilter(&faces_);
    qt_.installEventFilter(&commitOnClick_);

    // Every text is Japanese, whatever the user's locale: Qt's own too.
    if (qtTexts_.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts_);
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::SetTitle(const std::string &title) {
    title_ = QString::fromStdString(title);
    if (TForm *form = MainForm())
        form->setWindowIconText(title_);
}

void TApplication::SetIcon(const std::string &name) {
    // The program's icons are Qt resources under :/icons/.
    iconPath_ = QStringLiteral(":/icons/") + QString::fromStdString(name) + QStringLiteral(".png");
}

void TApplication::OwnForm(std::unique_ptr<TForm> form) {
    form->setWindowIconText(title_);
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (TForm *form = MainForm())
        form->show();
    // Decoding the icon is not needed for the first paint: the window manager
    // is handed it once the loop has sent the window to the screen.
    if (!iconPath_.isEmpty())
        QMetaObject::invokeMethod(
            &qt_, [path = iconPath_] { QApplication::setWindowIcon(QIcon(path)); },
            Qt::QueuedConnection);
    return QApplication::exec();
}

void ShowHandlerFailure(const std::string &message) {
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    TApplication &application = *Application;
    QWidget *owner =
        QApplication::activeWindow() ? QApplication::activeWindow() : application.MainForm();
    RunModal(application.lastBox_.Next(application.title_, message, owner));
    application.lastBox_.Closed();
}
