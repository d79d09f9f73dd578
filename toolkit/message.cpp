#include "message.h"

#include <algorithm>
#include <vector>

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

std::string ShortenedMessage(std::string_view message, TMessageLimits limits) {
    // Where each character starts (UTF-8 continuation bytes are 10xxxxxx), and the end.
    std::vector<std::size_t> starts;
    std::size_t run = 0, longestRun = 0;
    for (std::size_t at = 0; at < message.size(); ++at) {
        if ((static_cast<unsigned char>(message[at]) & 0xC0) == 0x80)
            continue;
        starts.push_back(at);
        run = message[at] == ' ' ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
    }
    const std::size_t count = starts.size();
    starts.push_back(message.size());
    if (longestRun <= limits.run && count <= limits.total)
        return std::string(message);
    const std::size_t limit = std::max<std::size_t>(1, std::min(limits.run, limits.total));
    const std::size_t tail = limit / 2, head = limit - tail - 1;
    return std::string(message.substr(0, starts[head])) + "\u2026" +
           std::string(message.substr(starts[count - tail]));
}

std::string ErrorBoxText(std::string_view message, TMessageLimits limits) {
    return ShortenedMessage(ErrorBoxMessage(message), limits);
}

TMessageLimits BoxLimits(int width, int wrapWidth, int height, int narrow, int wide,
                         int lineHeight) {
    constexpr std::size_t kFewest = 32;
    const auto fitting = [](int room, int each) {
        return room > 0 && each > 0 ? static_cast<std::size_t>(room / each) : 0;
    };
    return {std::max(kFewest, fitting(width, narrow)),
            std::max(kFewest, fitting(wrapWidth, wide) * fitting(height, lineHeight))};
}
