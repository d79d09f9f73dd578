// The application: its title, its forms, the message loop, and the display of
// errors that a handler lets through.
#pragma once

#include "form.h"
#include "handle.h"

#include <memory>
#include <string>
#include <vector>

class TApplication {
public:
    // The command line is not used.
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Captions the error box and names the taskbar entry, which belongs to the
    // application's own window: a window of no size that owns every form, so
    // that the forms keep their own captions.
    void SetTitle(const std::string &title);

    // The icon of every window: the program's icon resource of that name.
    void SetIcon(const std::string &name);

    // Creates a form owned by the application; the first one is the main form.
    template <class Form> void CreateForm(Form *&reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        OwnForm(std::move(form));
    }
    TForm *MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and runs until it closes. Returns the exit status, 0.
    int Run();

    TWindowHandle Handle() const { return handle_; }

private:
    // The error display (events.h): a handler's failure shown in the error box.
    friend void ShowHandlerFailure(const std::string &message);

    void OwnForm(std::unique_ptr<TForm> form);
    void ApplyIcon(TWindowHandle window) const;

    TWindowHandle handle_ = nullptr;
    std::wstring title_;
    void *bigIcon_ = nullptr, *smallIcon_ = nullptr; // HICON, from the exe's resources
    std::vector<std::unique_ptr<TForm>> forms_;
};

// The one application object, while it exists.
extern TApplication *Application;
