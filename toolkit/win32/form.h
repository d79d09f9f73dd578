// A window created from its layout, whose controls' events are bound by name to
// the handler methods of the form class.
#pragma once

#include "binding.h"
#include "colors.h"
#include "controls.h"
#include "events.h"
#include "handle.h"
#include "layout.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TForm : public TObject {
public:
    // Builds the window (hidden) and its controls from the layout's data: the
    // layout's size is the outer size at 96 dpi, scaled to the monitor's density.
    explicit TForm(const TLayout &layout);
    ~TForm() override;

    // Closing the main form ends the application.
    void Close();

    TWindowHandle Handle() const { return handle_; }
    TColor color() const { return color_; }

    // The control that gets the focus when the window is activated.
    TControl *FocusOnActivation() const;

protected:
    // Fills each field with the layout's control of that name. Throws
    // std::logic_error for an unknown name, a control of another class, or a
    // control of the layout that no field takes.
    void BindControls(const std::vector<TControlField> &fields);

    // Gives every control the handler its layout names in OnClick or OnKeyPress.
    // Throws std::logic_error when a name is unknown or a handler goes unused.
    template <class Form> void BindEvents(std::initializer_list<THandler<Form>> handlers) {
        BindByName(MakeHandlers(static_cast<Form *>(this), handlers));
    }

private:
    struct TResources; // fonts and brush, at the current density

    // The form window's procedure: passes each message to the form the window
    // was made for, found from its GWLP_USERDATA.
    static std::intptr_t __stdcall Procedure(TWindowHandle window, unsigned message,
                                             std::uintptr_t wParam, std::intptr_t lParam) noexcept;
    // Handles a message of the form's window as Windows passes it (UINT, WPARAM,
    // LPARAM; LRESULT) without <windows.h>, the notifications its controls send
    // it included; what it does not handle goes on to DefWindowProc.
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // Gives the focus back to the control that had it, else to the first tab stop.
    void RestoreFocus();

    void BindByName(const std::map<std::string, TAnyHandler> &handlers);
    // The layout's control `name` if it is a Control, else null.
    template <class Control> Control *Find(std::string_view name) const;
    void Build(const TLayout &layout);
    void CreateControls(const TLayout &layout);
    // Sizes, places and sets the fonts of everything for `dpi`.
    void ApplyDpi(unsigned dpi);
    void PlaceOnScreen();

    TLayout layout_; // its data outlives the window
    TWindowHandle handle_ = nullptr;
    std::vector<std::unique_ptr<TComponent>> components_; // as the layout creates them
    std::vector<TControl *> controls_;                    // those of them with a window
    std::vector<TControl *> tabOrder_;
    std::wstring caption_;
    TLayoutFont font_{"MS Sans Serif", 8, false};
    TColor color_ = clBtnFace;
    bool centred_ = false;
    int width_ = 0, height_ = 0; // outer size at 96 dpi
    unsigned dpi_ = 96;
    bool shown_ = false;
    TWindowHandle focus_ = nullptr; // the focus when last deactivated
    std::unique_ptr<TResources> resources_;
};
