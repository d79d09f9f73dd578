// The application: its title, its forms, the message loop, and the display of
// errors that a handler lets through.
#pragma once

#include "errorbox.h"
#include "inputmethod.h"
#include "keptdialog.h"

#include <QApplication>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

class TForm;

class TApplication {
public:
    // Exits with status 1 and one line on stderr when there is no display.
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Captions the error box and names the task bar entry.
    void SetTitle(const std::string &title);

    // The icon of every window: the program's icon resource called `name`.
    void SetIcon(const std::string &name);

    // Creates a form owned by the application; the first one is the main form.
    template <class Form> void CreateForm(Form *&reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        OwnForm(std::move(form));
    }
    TForm *MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and runs until it closes. Returns the exit status.
    int Run();

private:
    // The error display (events.h): a handler's failure shown in the error box.
    friend void ShowHandlerFailure(const std::string &message);

    void OwnForm(std::unique_ptr<TForm> form);
    // What must be in place before Qt starts; returns `argc` for QApplication.
    static int &BeforeQt(int &argc, char **argv);

    class FaceSubstitution : public QObject {
    protected:
        bool eventFilter(QObject *object, QEvent *event) override;
    };

    QApplication qt_;
    FaceSubstitution faces_;
    TCommitCompositionOnClick commitOnClick_;
    QTranslator qtTexts_;
    QString title_;
    QString iconPath_;
    std::vector<std::unique_ptr<TForm>> forms_; // destroyed before qt_
    TKeptDialog<TErrorBox> lastBox_;
};

// The one application object, while it exists.
extern TApplication *Application;
