#include "codepage.h"

std::size_t Cp932Length(std::u32string_view text, TCp932Converter convert) {
    std::size_t bytes = 0;
    for (const char32_t character : text)
        bytes += Cp932CharacterLength(character, convert);
    return bytes;
}

std::size_t Cp932CharacterLength(char32_t character, TCp932Converter convert) {
    if (character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F))
        return 1;
    if (!convert)
        return 2;
    const std::size_t converted = convert(character);
    return converted ? converted : 1;
}
