// The box that shows an error's message to the user.
#pragma once

#include "handle.h"

#include <string>
#include <string_view>

// A modal system message box with the stop icon and one OK button, showing
// `message` (UTF-8) as ErrorBoxText shapes it. Wine's box grows as wide as an
// unbroken line, so the message is cut to what fits in the work area of the
// owner's monitor.
void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message);
