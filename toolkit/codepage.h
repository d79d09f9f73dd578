// Text lengths as the Japanese Windows code page, CP932, counts them.
#pragma once

#include <cstddef>
#include <string_view>

// A platform's converter to CP932: the bytes one character takes there, or 0
// when it cannot convert the character.
using TCp932Converter = std::size_t (*)(char32_t character);

// Bytes `text` takes in CP932: one for ASCII and half-width katakana; for any
// other character what `convert` says, and one where it cannot convert it (the
// code page writes "?" instead). With no converter (`convert` null, the
// platform has none for CP932), two, as for every Japanese character.
std::size_t Cp932Length(std::u32string_view text, TCp932Converter convert);

// Bytes one character takes in CP932, by the same rule: for a platform that
// walks its own text rather than copying it out as UTF-32.
std::size_t Cp932CharacterLength(char32_t character, TCp932Converter convert);
