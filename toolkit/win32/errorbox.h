// The box that shows an error's message to the user.
#pragma once

#include "handle.h"

#include <string>
#include <string_view>

// The message as the box shows it: each NUL shown as "␀" (U+2400) instead of
// ending the text there; a "." added when the last character sorts after ".",
// as a sentence-ending period would; a message too long for the screen broken
// into lines of 64 characters and cut in the middle.
std::wstring ErrorBoxText(std::string_view message);

// A modal system message box with the stop icon and one OK button.
void ShowErrorBox(TWindowHandle owner, const std::wstring &title, std::string_view message);
