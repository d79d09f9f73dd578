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
