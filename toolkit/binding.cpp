/*
 * Connects the events a layout names to a form's handlers in two passes. BindLayoutEvents first
 * looks up a slot for each named event, so a missing slot throws before anything is filled.
 * BindHandlers then copies the handlers into the slots and checks the match from both sides.
 */
#include "binding.h"

#include <algorithm>

namespace {

// Fills `slot` with `handler` when it is of the slot's kind.
template <class Slot> bool Fill(Slot *slot, const TAnyHandler &handler) {
    // Null when the handler is of the other kind; the slot then keeps what it held.
    const Slot *same = std::get_if<Slot>(&handler);
    if (same)
        *slot = *same;
    return same != nullptr;
}

// `slot`, which the form found for `event` of `control`; refused when it found none.
template <class Slot> Slot *Found(Slot *slot, const std::string &control, const char *event) {
    if (!slot)
        throw std::logic_error("control " + control + " of the layout has no " + event);
    return slot;
}

} // namespace

void BindHandlers(const std::map<std::string, TAnyHandler> &handlers,
                  const std::vector<TEventBinding> &bindings) {
    for (const TEventBinding &binding : bindings) {
        const auto found = handlers.find(binding.handler);
        TNotifyEvent *const *click = std::get_if<TNotifyEvent *>(&binding.slot);
        TKeyPressEvent *const *keyPress = std::get_if<TKeyPressEvent *>(&binding.slot);
        // The lookup is tested first because found->second can't be read at end(). The slot
        // variant has two kinds, so keyPress is non-null whenever click is null.
        const bool filled = found != handlers.end() &&
                            (click ? Fill(*click, found->second) : Fill(*keyPress, found->second));
        if (!filled)
            throw std::logic_error("no handler " + binding.handler + " for " + binding.control +
                                   "." + binding.event);
    }
    // Runs after the slots are filled, so a throw here leaves them set. Two bindings may share one
    // handler, each slot getting its own copy.
    for (const auto &[name, handler] : handlers)
        if (std::none_of(bindings.begin(), bindings.end(),
                         [&](const TEventBinding &binding) { return binding.handler == name; }))
            throw std::logic_error("handler " + name + " is bound to nothing in the layout");
}

void BindLayoutEvents(const TLayout &layout, const std::map<std::string, TAnyHandler> &handlers,
                      const TEventSlots &slots) {
    std::vector<TEventBinding> bindings;
    for (const TLayoutControl &control : layout.controls) {
        const std::string name(control.name);
        // An empty name means the layout binds no such event, so no slot is looked up.
        if (!control.onClick.empty())
            bindings.push_back({name, "OnClick", std::string(control.onClick),
                                Found(slots.onClick(control.name), name, "OnClick")});
        if (!control.onKeyPress.empty())
            bindings.push_back({name, "OnKeyPress", std::string(control.onKeyPress),
                                Found(slots.onKeyPress(control.name), name, "OnKeyPress")});
    }
    BindHandlers(handlers, bindings);
}
