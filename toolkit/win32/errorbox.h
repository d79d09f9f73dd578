// The box that shows an error's message to the user.
#pragma once

#include "handle.h"
#include "message.h"

#include <string>
#include <string_view>

// The message as the box shows it: each NUL shown as "␀" (U+2400) instead of
// ending the text there; a "." added when the last character sorts after ".",
// as a sentence-ending period would; and a message beyond `limits` cut in the
// middle. The box breaks the lines itself.
std::wstring ErrorBoxText(std::string_view message, TMessageLimits limits);

// A modal system message box with the stop icon and one OK button. Wine's box
// grows as wide as an unbroken line, so the message is cut to what fits across
// the owner's monitor.
void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message);
