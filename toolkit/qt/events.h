// The events a control reports to its form, and the one place where a handler's
// failure is stopped before it can unwind through the toolkit underneath.
#pragma once

#include <functional>

class QObject;
using TObject = QObject;

// A character as the field receives it, before the field applies it.
using TKey = char32_t;

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, TKey &Key)>;

// Runs `handler`; an exception it throws goes to the application's error display.
// Returns false when the handler failed.
bool Dispatch(const std::function<void()> &handler) noexcept;
