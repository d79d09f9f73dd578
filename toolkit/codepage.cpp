/*
 * Adds up CP932 bytes character by character: without a converter, "aあ" gives 1 + 2 = 3.
 */
#include "codepage.h"

namespace {

std::size_t CharacterLength(char32_t character, TCp932Converter convert) {
    if (character < 0x80 || (character >= 0xFF61 && character <= 0xFF9F))
        return 1;
    if (!convert)
        return 2;
    const std::size_t converted = convert(character);
    return converted ? converted : 1;
}

} // namespace

std::size_t Cp932Length(std::u16string_view text, TCp932Converter convert) {
    std::size_t bytes = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t character = text[at];
        // The bounds test keeps a high surrogate at the end of the text from reading past it; ++at
        // consumes the low unit so it isn't counted again.
        if (IsHighSurrogate(character) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
            character = FromSurrogates(character, text[++at]);
        bytes += CharacterLength(character, convert);
    }
    return bytes;
}
