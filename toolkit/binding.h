// What a form class hands its toolkit: its control fields and its handler
// methods, each under the name the layout gives it.
#pragma once

#include "events.h"
#include "layout.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class TButton;
class TColorDialog;
class TEdit;
class TLabel;
class TShape;

// A field of the form class, filled with the layout's control of that name.
struct TControlField {
    const char *name;
    std::variant<TButton **, TEdit **, TLabel **, TShape **, TColorDialog **> field;
};

// Fills each field with the control of its name among `controls`, the layout's,
// whose names `nameOf` gives. Throws std::logic_error for an unknown name, a
// control of another class, or a control that no field takes.
template <class Control, class NameOf>
void BindFields(const std::vector<TControlField> &fields, std::vector<Control *> controls,
                NameOf nameOf) {
    for (const TControlField &field : fields) {
        const auto found = std::find_if(controls.begin(), controls.end(), [&](Control *control) {
            return nameOf(*control) == field.name;
        });
        if (found == controls.end())
            throw std::logic_error(std::string("no control ") + field.name +
                                   " in the layout, or bound twice");
        // Refused here, once: a throw inside the visit is compiled once per field class.
        const bool taken = std::visit(
            [&](auto target) {
                using Field = std::remove_pointer_t<std::remove_pointer_t<decltype(target)>>;
                auto *control = dynamic_cast<Field *>(*found);
                if (control)
                    *target = control;
                return control != nullptr;
            },
            field.field);
        if (!taken)
            throw std::logic_error(std::string("control ") + field.name + " is of another class");
        controls.erase(found);
    }
    if (!controls.empty())
        throw std::logic_error("control " + std::string(nameOf(*controls.front())) +
                               " of the layout is bound to no field");
}

// Written with a form's layout data: has the compiler check that the form class
// has a field of its class for each control and a method of its event's kind for
// each handler that the layout names. A form class makes it a friend, so that
// its handlers can stay private.
template <class Form> struct TLayoutCheck;

// A handler method, called for the events the layout binds to its name.
template <class Form> struct THandler {
    const char *name;
    std::variant<void (Form::*)(TObject *), void (Form::*)(TObject *, TKey &)> method;
};

using TAnyHandler = std::variant<TNotifyEvent, TKeyPressEvent>;

// A handler method called on its form. A class of its own rather than a lambda
// in MakeHandlers, whose long type name each handler's type information would
// spell out.
template <class Form, class... Key> struct TBoundMethod {
    Form *form;
    void (Form::*method)(TObject *, Key...);
    void operator()(TObject *sender, Key... key) const { (form->*method)(sender, key...); }
};

// The methods bound to `form`, by name.
template <class Form>
std::map<std::string, TAnyHandler> MakeHandlers(Form *form,
                                                std::initializer_list<THandler<Form>> handlers) {
    std::map<std::string, TAnyHandler> bound;
    for (const THandler<Form> &handler : handlers) {
        std::visit(
            [&](auto method) {
                if constexpr (std::is_same_v<decltype(method), void (Form::*)(TObject *)>)
                    bound.emplace(handler.name, TNotifyEvent(TBoundMethod<Form>{form, method}));
                else
                    bound.emplace(handler.name,
                                  TKeyPressEvent(TBoundMethod<Form, TKey &>{form, method}));
            },
            handler.method);
    }
    return bound;
}

// A control's event as the layout binds it: the slot to fill with the handler
// of that name.
struct TEventBinding {
    std::string control;
    const char *event; // "OnClick" or "OnKeyPress"
    std::string handler;
    std::variant<TNotifyEvent *, TKeyPressEvent *> slot;
};

// Fills each binding's slot with the handler of its name in `handlers`. Throws
// std::logic_error for a name with no handler or one of another kind, and for
// a handler that no binding takes.
void BindHandlers(const std::map<std::string, TAnyHandler> &handlers,
                  const std::vector<TEventBinding> &bindings);

// How a form finds the event of one of its controls by the control's layout
// name: a button's OnClick, a field's OnKeyPress; null where it has no button
// or field of that name.
struct TEventSlots {
    std::function<TNotifyEvent *(std::string_view button)> onClick;
    std::function<TKeyPressEvent *(std::string_view field)> onKeyPress;
};

// Gives every control of `layout` the handler it names in OnClick or
// OnKeyPress, its slot found by `slots`. Throws std::logic_error where the form
// has no such slot, and as BindHandlers does.
void BindLayoutEvents(const TLayout &layout, const std::map<std::string, TAnyHandler> &handlers,
                      const TEventSlots &slots);

// The slot `member` of `control`, null without a control: what a form's
// TEventSlots give once they have found the control.
template <class Control, class Slot> Slot *SlotOf(Control *control, Slot Control::*member) {
    return control ? &(control->*member) : nullptr;
}
