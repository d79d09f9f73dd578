#include "codepage.h"

std::size_t Cp932Length(std::u32string_view text, TCp932Converter convert) {
    std::size_t bytes = 0;
    for (const char32_t character : text) {
        if (character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F))
            bytes += 1;
        else if (!convert)
            bytes += 2;
        else if (const std::size_t converted = convert(character))
            bytes += converted;
        else
            bytes += 1;
    }
    return bytes;
}
