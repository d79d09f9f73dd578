// What a form class hands its toolkit: its control fields and its handler
// methods, each under the name the layout gives it.
#pragma once

#include "events.h"

#include <initializer_list>
#include <map>
#include <string>
#include <type_traits>
#include <variant>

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

// A handler method, called for the events the layout binds to its name.
template <class Form> struct THandler {
    const char *name;
    std::variant<void (Form::*)(TObject *), void (Form::*)(TObject *, TKey &)> method;
};

using TAnyHandler = std::variant<TNotifyEvent, TKeyPressEvent>;

// The methods bound to `form`, by name.
template <class Form>
std::map<std::string, TAnyHandler> MakeHandlers(Form *form,
                                                std::initializer_list<THandler<Form>> handlers) {
    std::map<std::string, TAnyHandler> bound;
    for (const THandler<Form> &handler : handlers) {
        std::visit(
            [&](auto method) {
                if constexpr (std::is_same_v<decltype(method), void (Form::*)(TObject *)>)
                    bound.emplace(handler.name, TNotifyEvent([form, method](TObject *sender) {
                                      (form->*method)(sender);
                                  }));
                else
                    bound.emplace(handler.name,
                                  TKeyPressEvent([form, method](TObject *sender, TKey &key) {
                                      (form->*method)(sender, key);
                                  }));
            },
            handler.method);
    }
    return bound;
}
