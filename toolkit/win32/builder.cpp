#include "builder.h"

#include "colordialog.h"

namespace {

template <class Control>
void Add(TComponents &made, const TLayoutControl &control, TWindowHandle parent, int &id) {
    auto window = std::make_unique<Control>(control, parent, id++);
    made.windows.push_back(window.get());
    made.all.push_back(std::move(window));
}

} // namespace

TComponents CreateControls(std::span<const TLayoutControl> controls, TWindowHandle parent,
                           int firstId) {
    TComponents made;
    int id = firstId;
    for (const TLayoutControl &control : controls) {
        switch (control.kind) {
        case TControlClass::Button:
            Add<TButton>(made, control, parent, id);
            break;
        case TControlClass::Edit:
            Add<TEdit>(made, control, parent, id);
            break;
        case TControlClass::Label:
            Add<TLabel>(made, control, parent, id);
            break;
        case TControlClass::Shape:
            Add<TShape>(made, control, parent, id);
            break;
        case TControlClass::ColorDialog: // no window
            made.all.push_back(std::make_unique<TColorDialog>(control));
            break;
        }
    }
    return made;
}
