#include "message.h"

#include <algorithm>
#include <vector>

namespace {

// East Asian wide and full-width characters, where a line may break before
// and after each: the blocks from the CJK radicals to Hangul, the
// compatibility ideographs and forms, the full-width forms, and the
// supplementary ideographs.
bool IsFullWidth(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xD7A3 && c != 0x303F) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

// The character whose UTF-8 sequence starts at `at`; a broken one as itself.
char32_t CharacterAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    if (lead < 0xE0)
        return lead < 0xC0 ? lead : (lead & 0x1F) << 6 | (byte(at + 1) & 0x3F);
    if (lead < 0xF0)
        return (lead & 0x0F) << 12 | (byte(at + 1) & 0x3F) << 6 | (byte(at + 2) & 0x3F);
    return (lead & 0x07) << 18 | (byte(at + 1) & 0x3F) << 12 | (byte(at + 2) & 0x3F) << 6 |
           (byte(at + 3) & 0x3F);
}

} // namespace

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
        run = message[at] == ' ' || IsFullWidth(CharacterAt(message, at)) ? 0 : run + 1;
        longestRun = std::max(longestRun, run);
    }
    const std::size_t count = starts.size();
    starts.push_back(message.size());
    if (longestRun <= limits.run && count <= limits.total)
        return std::string(message);
    const std::size_t limit = std::max<std::size_t>(
        1, longestRun > limits.run ? std::min(limits.run, limits.total) : limits.total);
    const std::size_t tail = limit / 2, head = limit - tail - 1;
    return std::string(message.substr(0, starts[head])) + "\u2026" +
           std::string(message.substr(starts[count - tail]));
}

std::string ErrorBoxText(std::string_view message, TMessageLimits limits) {
    return ShortenedMessage(ErrorBoxMessage(message), limits);
}

std::string FittedErrorBoxText(std::string_view message, TMessageLimits estimate,
                               const std::function<bool(std::string_view text)> &fits) {
    constexpr std::size_t kGrowth = 4, kFewest = 32;
    const std::string shown = ErrorBoxMessage(message);
    const std::string estimated = ShortenedMessage(shown, estimate);
    const bool estimateFits = fits(estimated);
    if (estimated == shown && estimateFits)
        return shown;
    std::size_t characters = 0;
    for (const char byte : estimated)
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    // The largest limit whose cut fits, between one that fits (or the fewest
    // a cut keeps) and one that does not (or past the longest cut searched):
    // words too long to share a line can take more lines than estimated. Each
    // cut is cut from the longest, which keeps the same ends.
    std::size_t fitting = estimateFits ? characters : std::min(kFewest, characters);
    std::size_t past = estimateFits ? characters * kGrowth + 1 : characters;
    std::string best = estimateFits ? estimated : ShortenedMessage(shown, {fitting, fitting});
    const std::string longest = ShortenedMessage(shown, {past, past});
    while (past - fitting > 1) {
        const std::size_t limit = fitting + (past - fitting) / 2;
        std::string text = ShortenedMessage(longest, {limit, limit});
        if (fits(text)) {
            fitting = limit;
            best = std::move(text);
        } else {
            past = limit;
        }
    }
    return best;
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
