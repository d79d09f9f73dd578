#include "colorcode.h"

#include <array>

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

// -1 for every byte that is not a hexadecimal digit, including each byte of a
// multibyte character.
constexpr std::array<std::int8_t, 256> kDigitValue = [] {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::int8_t>(10 + i);
        table['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return table;
}();

// The "$" selects hexadecimal; the two zeros never change the value, so only
// the message needs the prefix.
constexpr std::string_view kParsePrefix = "$00";

[[noreturn]] void ThrowNotAnInteger(std::string_view entry) {
    std::string message;
    message.reserve(entry.size() + 40);
    message += '\'';
    message += kParsePrefix;
    message += entry; // inserted as data, never used as a format
    message += "' は整数ではありません";
    throw EConvertError(message);
}

} // namespace

std::string ColorToCode(TColor color) {
    const auto value = static_cast<std::uint32_t>(color);
    std::string code(6, '0'); // fits the small-string buffer: no allocation
    for (int i = 5, shift = 0; i >= 0; --i, shift += 4)
        code[i] = kUpperDigits[(value >> shift) & 0xF];
    return code;
}

TColor CodeToColor(std::string_view entry) {
    std::uint32_t accumulator = 0;
    for (const char c : entry) {
        const int digit = kDigitValue[static_cast<unsigned char>(c)];
        // Checked before the shift: a ninth significant digit would lose the top one.
        if (digit < 0 || accumulator > 0x0FFFFFFFu)
            ThrowNotAnInteger(entry);
        accumulator = accumulator << 4 | static_cast<std::uint32_t>(digit);
    }
    return static_cast<TColor>(accumulator);
}
