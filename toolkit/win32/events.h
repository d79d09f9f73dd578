// The events a control reports to its form, and the one place where a handler's
// failure is stopped before it can unwind through a window procedure.
#pragma once

#include <functional>

// What a handler is told sent it: a control or the color dialog component.
class TObject {
public:
    TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    virtual ~TObject() = default;
};

// A character as the field receives it, before the field applies it.
using TKey = char32_t;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, TKey &Key)>;

// Runs `handler`; an exception it throws goes to the application's error display.
// Returns false when the handler failed.
bool Dispatch(const std::function<void()> &handler) noexcept;
