// How an error's message is put on screen, the same on every platform.
#pragma once

#include <string>
#include <string_view>

// `message` (UTF-8) as an error box draws it: each NUL byte, which a box can
// neither draw nor pass through a C string, becomes "␀" (U+2400), so the whole
// message is shown. Every other byte is kept as it is.
std::string DrawableMessage(std::string_view message);

// `message` as the error box shows it: drawable, as above, and with a "." added
// when its last character sorts after ".", as a sentence-ending period would.
std::string ErrorBoxMessage(std::string_view message);
