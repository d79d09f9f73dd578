#include "application.h"

#include "accessibility.h"
#include "errorbox.h"
#include "form.h"
#include "modal.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QSettings>

#include <cstdio>
#include <cstdlib>

TApplication *Application = nullptr;

namespace {

// Qt's messages while it connects to the display: kept back, so that a missing
// display ends in one clear line instead of a stack of warnings and a core dump.
QStringList startupMessages;

void StartupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type != QtFatalMsg) {
        startupMessages.append(message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr,
                 "tavrello: 画面に接続できません (DISPLAY=%s)。デスクトップで起動してください。\n",
                 display.isEmpty() ? "未設定" : display.constData());
    std::_Exit(1);
}

} // namespace

int &TApplication::BeforeQt(int &argc) {
    qInstallMessageHandler(StartupMessageHandler);
    // Qt's color dialog keeps its custom colors in the user's settings and reads
    // other programs' there; this program keeps nothing between runs, so Qt's
    // settings point where no file can ever be made.
    for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope,
                               QStringLiteral("/dev/null/tavrello-keeps-no-settings"));
    return argc;
}

TApplication::TApplication(int &argc, char **argv) : qt_(BeforeQt(argc), argv) {
    qInstallMessageHandler(nullptr);
    for (const QString &message : std::as_const(startupMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    startupMessages.clear();

    Application = this;
    QCoreApplication::setApplicationName(QStringLiteral("tavrello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVRELLO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrello"));
    InstallAccessibility();

    // The layout asks for the Windows Japanese UI face; IPA P Gothic has its metrics.
    for (const char *face : {"ＭＳ Ｐゴシック", "MS PGothic"})
        QFont::insertSubstitutions(QString::fromUtf8(face),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});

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

void TApplication::SetIcon(const std::string &path) {
    QApplication::setWindowIcon(QIcon(QString::fromStdString(path)));
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    form->setWindowIconText(title_);
    forms_.push_back(std::move(form));
}

int TApplication::Run() {
    if (TForm *form = MainForm())
        form->show();
    return QApplication::exec();
}

void TApplication::HandleException(const std::string &message) {
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    TErrorBox box(title_, WithClosingPeriod(QString::fromStdString(message)),
                  QApplication::activeWindow() ? QApplication::activeWindow() : MainForm());
    RunModal(box);
}
