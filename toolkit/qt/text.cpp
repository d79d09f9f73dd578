#include "text.h"

#include "codepage.h"

#include <QString>

#include <iconv.h>

#include <string_view>

namespace {

// glibc's converter, opened once; none where glibc was built without CP932.
iconv_t Converter() {
    static const iconv_t converter = iconv_open("CP932", "UTF-32LE");
    return converter;
}

bool Usable(iconv_t converter) {
    return converter != reinterpret_cast<iconv_t>(-1);
}

std::size_t Cp932Bytes(char32_t character) {
    const iconv_t converter = Converter();
    char in[4] = {static_cast<char>(character), static_cast<char>(character >> 8),
                  static_cast<char>(character >> 16), static_cast<char>(character >> 24)};
    char out[8];
    char *inPtr = in, *outPtr = out;
    std::size_t inLeft = sizeof in, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return 0;
    return sizeof out - outLeft;
}

} // namespace

std::size_t Cp932Length(const QString &text) {
    const std::u16string_view units(reinterpret_cast<const char16_t *>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    return Cp932Length(units, Usable(Converter()) ? Cp932Bytes : nullptr);
}
