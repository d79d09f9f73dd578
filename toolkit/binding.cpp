#include "binding.h"

#include <set>

void BindHandlers(const std::map<std::string, TAnyHandler> &handlers,
                  const std::vector<TEventBinding> &bindings) {
    std::set<std::string> used;
    for (const TEventBinding &binding : bindings) {
        const auto found = handlers.find(binding.handler);
        const auto fill = [&](auto *slot) {
            using Slot = std::remove_pointer_t<decltype(slot)>;
            if (!std::holds_alternative<Slot>(found->second))
                return false; // a handler of the other kind
            *slot = std::get<Slot>(found->second);
            return true;
        };
        if (found == handlers.end() || !std::visit(fill, binding.slot))
            throw std::logic_error("no handler " + binding.handler + " for " + binding.control +
                                   "." + binding.event);
        used.insert(binding.handler);
    }
    for (const auto &[name, handler] : handlers)
        if (!used.count(name))
            throw std::logic_error("handler " + name + " is bound to nothing in the layout");
}
