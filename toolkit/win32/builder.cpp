/*
 * Turns a layout's plain data into live components, in the layout's order. A control with a window
 * is entered twice: `all` owns it and `windows` points to the same object, so those pointers hold
 * only while `all` keeps it. A color dialog takes no id: button, dialog, edit from 100 get 100,
 * none, 101.
 */
#include "builder.h"

#include "colordialog.h"

namespace {

void Add(TComponents &made, std::unique_ptr<TControl> control) {
    made.windows.push_back(control.get());
    made.all.push_back(std::move(control));
}

} // namespace

TComponents CreateComponents(std::span<const TLayoutControl> controls, TWindowHandle parent,
                             int firstId) {
    TComponents made;
    int id = firstId;
    for (const TLayoutControl &control : controls) {
        switch (control.kind) {
        case TControlClass::Button:
            Add(made, std::make_unique<TButton>(control, parent, id++));
            break;
        case TControlClass::Edit:
            Add(made, std::make_unique<TEdit>(control, parent, id++));
            break;
        case TControlClass::Label:
            Add(made, std::make_unique<TLabel>(control, parent, id++));
            break;
        case TControlClass::Shape:
            Add(made, std::make_unique<TShape>(control, parent, id++));
            break;
        case TControlClass::ColorDialog: // no window
            made.all.push_back(std::make_unique<TColorDialog>(control));
            break;
        }
    }
    return made;
}
