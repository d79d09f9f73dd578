// Conversion between a color value and the text of the code field.
//
// A code is six uppercase hexadecimal digits of the color's low 24 bits in
// blue-green-red order: pure red (0x000000FF) is "0000FF", pure blue "FF0000".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The native color value: 0x00BBGGRR for a plain color; a value with the top
// bit set names a system color by the index in its low byte.
using TColor = std::int32_t;

// A text that is not a hexadecimal number. The message is UTF-8; Message()
// keeps it whole, what() stops at an embedded NUL.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string message)
        : std::runtime_error(message), message_(std::move(message)) {}
    const std::string &Message() const noexcept { return message_; }

private:
    std::string message_;
};

// The six-digit code of `color`'s low 24 bits; the top byte is dropped. Never fails.
std::string ColorToCode(TColor color);

// Parses "$00" + `entry` (UTF-8, taken as it stands) as hexadecimal: digits of
// either case only, at most eight significant. Throws EConvertError
// "'$00<entry>' は整数ではありません" otherwise.
TColor CodeToColor(std::string_view entry);
