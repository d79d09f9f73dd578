// An independent model of CodeToColor for the tests and the fuzzer: every byte
// after the "$" a hexadecimal digit, and no more than eight of them once the
// leading zeros are gone. Written from the rule, not from the parser.
#pragma once

#include "colorcode.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

inline std::optional<TColor> ReferenceCodeToColor(std::string_view entry) {
    const std::string text = "00" + std::string(entry);
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    const auto first = text.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const std::string significant = text.substr(first);
    if (significant.size() > 8)
        return std::nullopt;
    return static_cast<TColor>(static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16)));
}

inline std::string ReferenceMessage(std::string_view entry) {
    return "'$00" + std::string(entry) + "' は整数ではありません";
}
