// Text lengths as the Japanese Windows code page, CP932, counts them, from
// the UTF-16 that both platforms' texts are held in.
#pragma once

#include <cstddef>
#include <string_view>

// A platform's converter to CP932: the bytes one character takes there, or 0
// when it cannot convert the character.
using TCp932Converter = std::size_t (*)(char32_t character);

// Bytes `text` takes in CP932: one for ASCII and half-width katakana; for any
// other character what `convert` says, and one where it cannot convert it (the
// code page writes "?" instead). With no converter (`convert` null, the
// platform has none for CP932), two, as for every Japanese character. A
// surrogate pair is one character; a lone surrogate is asked about as it is.
std::size_t Cp932Length(std::u16string_view text, TCp932Converter convert);

// UTF-16's surrogate pairs: a character past U+FFFF is a high unit and a low one.
constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
// The character that a high and a low surrogate stand for.
constexpr char32_t FromSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
struct TSurrogatePair {
    char16_t high, low;
};
// The pair that stands for `character`, past U+FFFF.
constexpr TSurrogatePair ToSurrogates(char32_t character) {
    return {static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10)),
            static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
}
