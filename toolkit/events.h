// The events a control reports to its form, and the one place where a handler's
// failure is stopped before it can unwind through the platform's event loop or
// window procedure.
#pragma once

#include "sender.h" // each platform's TObject: what a handler is told sent it

#include <functional>
#include <string>

// A character as the field receives it, before the field applies it.
using TKey = char32_t;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, TKey &Key)>;

// Runs `handler`; an exception it throws goes to the application's error display.
// Returns false when the handler failed.
bool Dispatch(const std::function<void()> &handler) noexcept;

// Shows the message of a handler's failure in the application's error box, and
// returns once the user has read it. Each platform's error box defines it.
void ShowHandlerFailure(const std::string &message);

// Tells `handler`, if there is one, of `key` as `field` receives it, and leaves
// in `key` the key the handler left. True when the field is then to apply that
// key: the handler returned and left a character (neither 0 nor past U+10FFFF).
bool KeyPressApplies(const TKeyPressEvent &handler, TObject *field, TKey &key);
