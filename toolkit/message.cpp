#include "message.h"

std::string DrawableMessage(std::string_view message) {
    constexpr std::string_view nulSymbol = "\u2400";
    std::string drawable;
    drawable.reserve(message.size());
    for (const char byte : message) {
        if (byte == '\0')
            drawable += nulSymbol;
        else
            drawable += byte;
    }
    return drawable;
}

std::string ErrorBoxMessage(std::string_view message) {
    std::string shown = DrawableMessage(message);
    // A last byte of a UTF-8 sequence always sorts after ".", as its character does.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}
